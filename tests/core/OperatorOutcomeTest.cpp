// What a script's reply comes to: one sentence, and the follow-ups of a good one.
#include "core/OperatorFixture.h"

#include "operator/Outcomes.h"

namespace veltrix::test {
namespace {

class OperatorOutcome : public OperatorTest {};

// Status line and tool tip, always in this order and from the same sentence.
Calls said(const std::string& sentence) {
    return {"status: " + sentence, "tool tip: " + sentence};
}

const std::string kUnknown = "Action outcome unknown. Refresh status before retrying.";
const std::string kOther = "Action failed. Check configuration.";
const Calls kForward{"bring forward"};

TEST_F(OperatorOutcome, SaysTheSentenceOfEveryCode) {
    for (const Outcome& row : operatorOutcomes()) {
        const std::string code(row.code);
        EXPECT_EQ(outcome("status", R"({"ok":true,"code":")" + code + R"("})"),
                  said(std::string(row.sentence)))
            << code;
        EXPECT_EQ(outcome("status", R"({"ok":false,"code":")" + code + R"("})"),
                  said(std::string(row.sentence)) + kForward)
            << code;
    }
}

TEST_F(OperatorOutcome, IsUnknownWithoutAUsableCode) {
    for (const std::string code :
         {"", R"("code":null,)", R"("code":1,)", R"("code":true,)", R"("code":["ready"],)",
          R"("code":{"code":"ready"},)", R"("Code":"ready",)"}) {
        EXPECT_EQ(outcome("status", "{" + code + R"("ok":true})"), said(kUnknown)) << code;
        EXPECT_EQ(outcome("status", "{" + code + R"("ok":false})"), said(kUnknown) + kForward)
            << code;
    }
    EXPECT_EQ(outcome("status", "{}"), said(kUnknown) + kForward);
}

TEST_F(OperatorOutcome, SaysOneSentenceForEveryOtherCodeAndNeverTheCode) {
    for (const std::string code : {"", "Ready", "ready ", "no_such_code", "setup_failed"}) {
        EXPECT_EQ(outcome("status", R"({"ok":true,"code":")" + code + R"("})"), said(kOther));
        EXPECT_EQ(outcome("status", R"({"ok":false,"code":")" + code + R"("})"),
                  said(kOther) + kForward);
    }
}

TEST_F(OperatorOutcome, BringsTheWindowForwardUnlessOkIsTrue) {
    for (const std::string ok : {"false", "null", "1", "1.0", "0", "\"true\"", "[true]", "{}"}) {
        EXPECT_EQ(outcome("status", R"({"code":"ready","ok":)" + ok + "}"),
                  said("Ready.") + kForward)
            << ok;
    }
    EXPECT_EQ(outcome("status", R"({"code":"ready","OK":true})"), said("Ready.") + kForward);
    EXPECT_EQ(outcome("status", R"({"code":"ready","ok":true})"), said("Ready."));
}

TEST_F(OperatorOutcome, EndsTheActionForTheReplyOfEveryFailureToo) {
    static_cast<void>(perform("start"));
    EXPECT_EQ(answer(incompleteReply()), kEnded + said(kUnknown) + kForward);
    expectIdle();
}

TEST_F(OperatorOutcome, OpensNothingForAReplyThatIsNotOk) {
    for (const std::string_view word : {"configuration", "install", "upgrade", "overview"}) {
        EXPECT_EQ(outcome(word, R"({"ok":false,"code":"ready","url":"https://dvr/","node":"/n",)"
                                R"("configurationPath":"/c"})"),
                  said("Ready.") + kForward)
            << word;
    }
}

// Browser pages

TEST_F(OperatorOutcome, OpensAPageForAnyCommand) {
    for (const std::string_view word :
         {"overview", "recordings", "shares", "start", "status", "check", "install", "upgrade",
          "repair", "configuration", "", "x"}) {
        EXPECT_EQ(outcome(word, R"({"ok":true,"code":"ready","url":"https://dvr:8443/a?b#c"})"),
                  said("Ready.") + Calls{"open page: https://dvr:8443/a?b#c"})
            << word;
    }
}

TEST_F(OperatorOutcome, OpensAPageWhateverTheCode) {
    EXPECT_EQ(outcome("overview", R"({"ok":true,"url":"https://dvr/"})"),
              said(kUnknown) + Calls{"open page: https://dvr/"});
    EXPECT_EQ(outcome("overview", R"({"ok":true,"code":"new_code","url":"https://dvr/"})"),
              said(kOther) + Calls{"open page: https://dvr/"});
}

TEST_F(OperatorOutcome, IgnoresEveryOtherPageWithoutAWord) {
    for (const std::string url :
         {R"("http://dvr/")", R"("HTTPS://dvr/")", R"("https://user@dvr/")",
          R"("https://user:password@dvr/")", R"("https://:@dvr/")", R"("file:///etc/passwd")",
          R"("javascript:alert'1'")", R"("not a url")", R"("")", R"("https://dvr/a b")",
          R"("https://dvr/\u0000")", R"("https:\\\\dvr/")", "null", "1", "true",
          R"(["https://dvr/"])", R"({"url":"https://dvr/"})"}) {
        EXPECT_EQ(outcome("overview", R"({"ok":true,"code":"ready","url":)" + url + "}"),
                  said("Ready."))
            << url;
    }
    EXPECT_EQ(outcome("overview", R"({"ok":true,"code":"ready","URL":"https://dvr/"})"),
              said("Ready."));
}

TEST_F(OperatorOutcome, SaysWhenTheBrowserCouldNotBeOpenedButNotInTheToolTip) {
    shell.onOpenPage = [] { return false; };
    EXPECT_EQ(outcome("overview", R"({"ok":true,"code":"ready","url":"https://dvr/"})"),
              said("Ready.") +
                  (Calls{"open page: https://dvr/",
                         "status: Could not open the configured browser.", "bring forward"}));
}

TEST_F(OperatorOutcome, AcceptsTheNextCommandBeforeThePageHasOpened) {
    shell.onOpenPage = [this] {
        EXPECT_FALSE(subject->busy());
        subject->perform("save");
        return true;
    };
    EXPECT_EQ(outcome("overview", R"({"ok":true,"code":"ready","url":"https://dvr/"})"),
              said("Ready.") + (Calls{"open page: https://dvr/", "save",
                                      "status: Desktop settings saved. Service unchanged."}));
}

// The configuration folder

TEST_F(OperatorOutcome, OpensTheConfigurationFolderAndNoPageBesides) {
    EXPECT_EQ(outcome("configuration",
                      R"({"ok":true,"code":"ready","configurationPath":"/Users/sam/DVR/config",)"
                      R"("url":"https://dvr/"})"),
              said("Ready.") + Calls{"open folder: /Users/sam/DVR/config"});
}

TEST_F(OperatorOutcome, SaysWhenTheConfigurationFolderCouldNotBeOpenedAndStops) {
    shell.onOpenFolder = [] { return false; };
    EXPECT_EQ(outcome("configuration", R"({"ok":true,"code":"ready","configurationPath":"/c",)"
                                       R"("url":"https://dvr/"})"),
              said("Ready.") +
                  (Calls{"open folder: /c", "status: Could not open the configuration folder.",
                         "bring forward"}));
}

TEST_F(OperatorOutcome, GoesOnToThePageWithoutAUsableConfigurationFolder) {
    for (const std::string path : {R"("config")", R"("")", R"("/a\"b")", R"("/a\nb")",
                                   R"("/a\u0000b")", R"("/a\u007f")", "null", "1", R"(["/c"])"}) {
        EXPECT_EQ(outcome("configuration", R"({"ok":true,"code":"ready","url":"https://dvr/",)"
                                           R"("configurationPath":)" +
                                               path + "}"),
                  said("Ready.") + Calls{"open page: https://dvr/"})
            << path;
    }
    EXPECT_EQ(outcome("configuration", R"({"ok":true,"code":"ready"})"), said("Ready."));
}

TEST_F(OperatorOutcome, OpensTheConfigurationFolderForThatCommandAlone) {
    for (const std::string_view word :
         {"check", "overview", "install", "status", "Configuration", "inspect", ""}) {
        EXPECT_EQ(outcome(word, R"({"ok":true,"code":"ready","configurationPath":"/c"})"),
                  said("Ready."))
            << word;
    }
}

// The reported runtime

TEST_F(OperatorOutcome, AdoptsTheRuntimeThatInstallAndUpgradeReport) {
    for (const std::string_view word : {"install", "upgrade"}) {
        EXPECT_EQ(outcome(word, R"({"ok":true,"code":"ready","node":"/home/runtime/bin/node"})"),
                  said("Ready.") + (Calls{"node: /home/runtime/bin/node", "save"}))
            << word;
        EXPECT_EQ(shell.texts.node, "/home/runtime/bin/node");
    }
}

TEST_F(OperatorOutcome, AdoptsNoRuntimeForAnyOtherCommand) {
    for (const std::string_view word : {"repair", "start", "stop", "status", "check",
                                        "configuration", "Install", "Upgrade", ""}) {
        EXPECT_EQ(outcome(word, R"({"ok":true,"code":"ready","node":"/n"})"), said("Ready."))
            << word;
        EXPECT_EQ(shell.texts.node, "/usr/bin/node");
    }
}

TEST_F(OperatorOutcome, IgnoresARuntimeWithoutAValidPath) {
    for (const std::string node : {R"("node")", R"("")", R"("/a\"b")", R"("/a\tb")",
                                   R"("/a\u0000")", "null", "1", R"(["/n"])"}) {
        EXPECT_EQ(outcome("install",
                          R"({"ok":true,"code":"ready","url":"https://dvr/","node":)" + node + "}"),
                  said("Ready.") + Calls{"open page: https://dvr/"})
            << node;
    }
}

TEST_F(OperatorOutcome, LetsTheRefusalOfARuntimeSpeakForItselfAndGoesOn) {
    shell.onSave = [this] {
        if (shell.texts.node != "/no/such/node") {
            return true;
        }
        shell.setStatus("refused");
        shell.bringForward();
        return false;
    };
    EXPECT_EQ(outcome("install", R"({"ok":true,"code":"installed_stopped","node":"/no/such/node",)"
                                 R"("url":"https://dvr/"})"),
              said("DVR installed and stopped. HTTPS proxy and account/source authorization must "
                   "be ready before use.") +
                  (Calls{"node: /no/such/node", "save", "status: refused", "bring forward",
                         "open page: https://dvr/"}));
}

TEST_F(OperatorOutcome, AdoptsTheRuntimeBeforeItOpensThePage) {
    EXPECT_EQ(outcome("upgrade", R"({"ok":true,"code":"updated_stopped","url":"https://dvr/",)"
                                 R"("node":"/n","configurationPath":"/c"})"),
              said("DVR updated. Configuration and recordings retained; service stays stopped.") +
                  (Calls{"node: /n", "save", "open page: https://dvr/"}));
}

}  // namespace
}  // namespace veltrix::test
