// An operator action as it shows: what is locked while it runs, what its reply does to the window,
// and what is dropped meanwhile.
#include "shell/ShellTest.h"

#include "common/Text.h"
#include "shell/Keyboard.h"
#include "support/AppKitDriver.h"
#include "support/ChildReport.h"
#include "support/MethodSwap.h"

#include <unistd.h>

using namespace veltrix;
using namespace veltrix::test;

namespace {

class ActionTest : public ShellTest {
  protected:
    void SetUp() override { launch(); }

    void expectCommandsEnabled(bool enabled) const {
        for (const auto& control : [app controls]) {
            EXPECT_EQ((bool)[control isEnabled], enabled) << toUtf8([control accessibilityLabel]);
        }
        for (const auto& item : [app menuActions]) {
            EXPECT_EQ((bool)[item isEnabled], enabled) << toUtf8([item title]);
        }
        EXPECT_EQ([app controls].size(), 18U);
        EXPECT_EQ([app menuActions].size(), 9U);
    }
};

TEST_F(ActionTest, LocksEverythingButSettingsAndQuitWhileItRuns) {
    scriptsHold(R"({"ok":true,"code":"running"})");
    ASSERT_TRUE(chooseMenuItem(menu(), @"Refresh Status"));
    EXPECT_TRUE([app busy]);
    EXPECT_EQ(status(), "Working...");
    EXPECT_EQ(toolTip(), "Veltrix Home DVR");
    expectCommandsEnabled(false);
    EXPECT_TRUE((bool)[[menu() itemWithTitle:@"Settings..."] isEnabled]);
    EXPECT_TRUE((bool)[[menu() itemWithTitle:@"Quit Desktop App"] isEnabled]);
    release();
    ASSERT_TRUE(untilIdle());
    expectCommandsEnabled(true);
}

TEST_F(ActionTest, StaysUsableForWhateverReplyComes) {
    const char* const kReplies[] = {
        R"({"ok":true,"code":"running"})",
        R"({"ok":false,"code":"stopped_or_unhealthy"})",
        R"({"ok":true,"code":"no such code"})",
        R"({"ok":true})",
        R"({"ok":1,"code":"running"})",
        R"({"code":7})",
        R"([])",
        R"(null)",
        R"(not json)",
        "",
    };
    for (const char* const reply : kReplies) {
        SCOPED_TRACE(reply);
        scriptsReply(reply);
        performToEnd("status");
        expectCommandsEnabled(true);
        EXPECT_EQ(toolTip(), status());
    }
}

TEST_F(ActionTest, StaysUsableWhenNothingCanBeStarted) {
    const std::string notARuntime = resources.script("no-runtime", "#!/nonexistent/interpreter\n");
    ASSERT_EQ(::chmod(notARuntime.c_str(), 0700), 0);
    ASSERT_TRUE(typeInto([app node], toNSString(notARuntime)));
    performToEnd("status");
    EXPECT_EQ(status(), "Action outcome unknown. Refresh status before retrying.");
    expectCommandsEnabled(true);
}

TEST_F(ActionTest, ASecondCommandIsDroppedWithoutAWord) {
    const std::string log = resources.scratch("log");
    scriptsDo("report " + log + "\nawait " + resources.scratch("released") +
              "\nprint {\"ok\":true,\"code\":\"running\"}\n");
    [app perform:"status"];
    const ChildReport first = awaitReport(log);
    ASSERT_EQ(::unlink(log.c_str()), 0);
    settings->writes.clear();

    const ModalResponder nobody([](NSWindow* shown) {
        ADD_FAILURE() << "something came up: " << toUtf8([shown title]);
        pressKey(shown, @"\r");
    });
    for (const char* const word : {"start", "setup", "save", "upgrade", "status", "overview", ""}) {
        [app perform:word];
        EXPECT_EQ(status(), "Working...") << word;
    }
    EXPECT_TRUE(settings->writes.empty());
    release();
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(status(), "DVR running and healthy.");
    EXPECT_NE(::access(log.c_str(), F_OK), 0) << "a second script has run";
}

TEST_F(ActionTest, ControlsThatAreLockedDoNotAct) {
    scriptsHold(R"({"ok":true,"code":"running"})");
    [app perform:"status"];
    EXPECT_FALSE(pressButtonTitled(window(), @"Save"));
    EXPECT_FALSE(typeInto([app home], @"/elsewhere"));
    EXPECT_FALSE(chooseMenuItem(menu(), @"Dashboard"));
    EXPECT_TRUE(chooseMenuItem(menu(), @"Settings..."));
    EXPECT_EQ(status(), "Working...");
}

TEST_F(ActionTest, WhatIsStillBeingTypedReachesTheScript) {
    const std::string report = resources.scratch("report");
    scriptsDo("report " + report + "\nprint {\"ok\":true,\"code\":\"ready\"}\n");
    beginTyping([app home], toNSString(installation() + "-typed"));
    ASSERT_TRUE(chooseMenuItem(menu(), @"Check Configuration"));
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(awaitReport(report).arguments.back(), installation() + "-typed");
    EXPECT_EQ(settings->values.at("installationHome"), installation() + "-typed");
}

TEST_F(ActionTest, InstallHandsOverTheWholeFormAsTyped) {
    const std::string input = resources.scratch("input");
    scriptsDo("read-input " + input + "\nprint {\"ok\":true,\"code\":\"installed_stopped\"}\n");
    ASSERT_TRUE(typeInto([app storage], @" /a \"storage\" "));
    ASSERT_TRUE(typeInto([app origin], @"https://dvr.home"));
    beginTyping([app retention], @"007");
    const ModalResponder agree([](NSWindow* alert) { pressButtonTitled(alert, @"Install"); });
    performToEnd("install");
    const auto payload = parseJsonObject(contentsOf(input));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->size(), 4U);
    EXPECT_EQ(*stringMember(*payload, "home"), installation());
    EXPECT_EQ(*stringMember(*payload, "storage"), " /a \"storage\" ");
    EXPECT_EQ(*stringMember(*payload, "origin"), "https://dvr.home");
    EXPECT_EQ(*stringMember(*payload, "retentionDays"), "007");
}

// --- Window and tool tip --------------------------------------------------------------------

TEST_F(ActionTest, SuccessLeavesAClosedWindowClosed) {
    scriptsReply(R"({"ok":true,"code":"started"})");
    pressCloseButton(window());
    ASSERT_TRUE(pumpUntil([this] { return ![window() isVisible]; }));
    performToEnd("status");
    EXPECT_EQ(status(), "DVR started.");
    EXPECT_EQ(toolTip(), "DVR started.");
    EXPECT_FALSE((bool)[window() isVisible]);
}

TEST_F(ActionTest, FailureBringsTheWindowForward) {
    for (const char* const reply :
         {R"({"ok":false,"code":"operator_failed"})", R"({"code":"started"})",
          R"({"ok":"true","code":"started"})", R"({"ok":1,"code":"started"})", "nothing"}) {
        SCOPED_TRACE(reply);
        scriptsReply(reply);
        [window() orderOut:nil];
        [NSApp deactivate];
        performToEnd("status");
        EXPECT_TRUE((bool)[window() isVisible]);
        EXPECT_TRUE(pumpUntil([this] { return [NSApp isActive] && [window() isKeyWindow]; }));
    }
}

std::vector<std::string> toolTips;
using SetToolTip = void (*)(id, SEL, NSString*);
SetToolTip setToolTip;

void noteToolTip(id self, SEL command, NSString* text) {
    toolTips.push_back(toUtf8(text));
    setToolTip(self, command, text);
}

TEST_F(ActionTest, TheToolTipIsSetOncePerReplyToTheOutcomeAndNotToWhatFollows) {
    opened.refuse();
    scriptsReply(R"({"ok":true,"code":"ready","url":"https://dvr.home/"})");
    const MethodSwap swap([[[app statusItem] button] class], @selector(setToolTip:), noteToolTip);
    setToolTip = swap.original<SetToolTip>();
    toolTips.clear();
    performToEnd("overview");
    EXPECT_EQ(status(), "Could not open the configured browser.");
    EXPECT_EQ(toolTips, std::vector<std::string>{"Ready."});
    EXPECT_EQ(toolTip(), "Ready.");
}

// --- Follow-ups -----------------------------------------------------------------------------

TEST_F(ActionTest, OpensThePageOfASuccessfulReplyAndStaysInTheBackground) {
    scriptsReply(R"({"ok":true,"code":"ready","url":"https://dvr.home:8443/a?b=c#d"})");
    [window() orderOut:nil];
    performToEnd("recordings");
    EXPECT_EQ(opened.list(), std::vector<std::string>{"https://dvr.home:8443/a?b=c#d"});
    EXPECT_EQ(status(), "Ready.");
    EXPECT_FALSE((bool)[window() isVisible]);
}

TEST_F(ActionTest, OpensThePageEvenWithoutAKnownCode) {
    scriptsReply(R"({"ok":true,"url":"https://dvr.home/"})");
    performToEnd("overview");
    EXPECT_EQ(status(), "Action outcome unknown. Refresh status before retrying.");
    scriptsReply(R"({"ok":true,"code":"news","url":"https://dvr.home/"})");
    performToEnd("overview");
    EXPECT_EQ(status(), "Action failed. Check configuration.");
    EXPECT_EQ(opened.list().size(), 2U);
}

TEST_F(ActionTest, OpensNothingElseAndSaysNothingAboutIt) {
    for (const char* const url :
         {"http://dvr.home/", "HTTPS://dvr.home/", "https://user@dvr.home/",
          "https://user:secret@dvr.home/", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(url);
        scriptsReply(std::string(R"({"ok":true,"code":"ready","url":")") + url + "\"}");
        performToEnd("overview");
        EXPECT_EQ(status(), "Ready.");
    }
    EXPECT_TRUE(opened.list().empty());
}

TEST_F(ActionTest, OpensNothingOnAFailedReply) {
    scriptsReply(R"({"ok":false,"code":"operator_failed","url":"https://dvr.home/",)"
                 R"("configurationPath":"/tmp"})");
    [window() orderOut:nil];
    performToEnd("configuration");
    EXPECT_TRUE(opened.list().empty());
    EXPECT_TRUE((bool)[window() isVisible]);
}

TEST_F(ActionTest, OpensTheConfigurationFolderAndThenNoPage) {
    scriptsReply(R"({"ok":true,"code":"ready","configurationPath":"/x/a b/é","url":)"
                 R"("https://dvr.home/"})");
    ASSERT_TRUE(pressButtonTitled(window(), @"Configuration Folder"));
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(opened.list(), std::vector<std::string>{"/x/a b/é"});
}

TEST_F(ActionTest, AFolderThatIsNoPathIsPassedOverForThePage) {
    scriptsReply(R"({"ok":true,"code":"ready","configurationPath":"x/y","url":)"
                 R"("https://dvr.home/"})");
    performToEnd("configuration");
    EXPECT_EQ(opened.list(), std::vector<std::string>{"https://dvr.home/"});
}

TEST_F(ActionTest, SaysSoInFrontWhenTheFolderCannotBeOpened) {
    opened.refuse();
    scriptsReply(
        R"({"ok":true,"code":"ready","configurationPath":"/x","url":"https://dvr.home/"})");
    [window() orderOut:nil];
    performToEnd("configuration");
    EXPECT_EQ(status(), "Could not open the configuration folder.");
    EXPECT_EQ(toolTip(), "Ready.");
    EXPECT_TRUE((bool)[window() isVisible]);
    EXPECT_EQ(opened.list(), std::vector<std::string>{"/x"});
}

TEST_F(ActionTest, SaysSoInFrontWhenThePageCannotBeOpened) {
    opened.refuse();
    scriptsReply(R"({"ok":true,"code":"ready","url":"https://dvr.home/"})");
    [window() orderOut:nil];
    performToEnd("shares");
    EXPECT_EQ(status(), "Could not open the configured browser.");
    EXPECT_TRUE((bool)[window() isVisible]);
}

// --- The runtime that an installation uses --------------------------------------------------

class RuntimeAdoptionTest : public ActionTest {
  protected:
    void agreeAndPerform(const char* word, NSString* answer) {
        const ModalResponder agree([answer](NSWindow* alert) { pressButtonTitled(alert, answer); });
        performToEnd(word);
        EXPECT_TRUE(agree.responded());
    }
};

TEST_F(RuntimeAdoptionTest, InstallAndUpgradeAdoptAndStoreIt) {
    scriptsReply(R"({"ok":true,"code":"installed_stopped","node":"/bin/sh"})");
    agreeAndPerform("install", @"Install");
    EXPECT_EQ(textOf([app node]), "/bin/sh");
    EXPECT_EQ(settings->values.at("nodeExecutable"), "/bin/sh");
    EXPECT_EQ(status(), "DVR installed and stopped. HTTPS proxy and account/source authorization "
                        "must be ready before use.");

    scriptsReply(R"({"ok":true,"code":"updated_stopped","node":"/bin/cat"})");
    agreeAndPerform("upgrade", @"Continue");
    EXPECT_EQ(textOf([app node]), "/bin/cat");
    EXPECT_EQ(settings->values.at("nodeExecutable"), "/bin/cat");
}

TEST_F(RuntimeAdoptionTest, RepairDoesNot) {
    scriptsReply(R"({"ok":true,"code":"update_repaired_stopped","node":"/bin/sh"})");
    agreeAndPerform("repair", @"Continue");
    EXPECT_EQ(textOf([app node]), resources.node());
    EXPECT_TRUE(settings->writes.empty());
}

TEST_F(RuntimeAdoptionTest, ARuntimeThatCannotRunIsShownButRefusedOutLoud) {
    scriptsReply(R"({"ok":true,"code":"installed_stopped","node":"/nonexistent/node"})");
    agreeAndPerform("install", @"Install");
    EXPECT_EQ(textOf([app node]), "/nonexistent/node");
    EXPECT_EQ(settings->values.at("nodeExecutable"), resources.node());
    EXPECT_EQ(status(),
              "Choose an absolute installation folder and an executable Node 22+ runtime.");
    EXPECT_TRUE(toolTip().starts_with("DVR installed and stopped.")) << toolTip();
    EXPECT_TRUE((bool)[window() isVisible]);
}

TEST_F(RuntimeAdoptionTest, AnInvalidOneIsPassedOver) {
    scriptsReply(R"({"ok":true,"code":"installed_stopped","node":"node"})");
    agreeAndPerform("install", @"Install");
    EXPECT_EQ(textOf([app node]), resources.node());
}

}  // namespace
