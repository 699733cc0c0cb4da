#include "operator/PageUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

using namespace std::string_view_literals;

TEST(PageUrl, OpensOrdinaryHttpsPages) {
    for (const std::string_view url :
         {"https://dvr.example.home"sv,
          "https://dvr.example.home/"sv,
          "https://dvr.example.home:8443/"sv,
          "https://dvr.example.home:8443/recordings?day=1&x=%20y#top"sv,
          "https://localhost"sv,
          "https://192.168.1.20:3000/shares"sv,
          "https://[::1]/"sv,
          "https://[::1]:8443/"sv,
          "https://[2001:db8::7]:443"sv,
          "https://[v1.fe80::a]/"sv,
          "https://DVR.Example.HOME/"sv,
          "https://dvr"sv,
          "https://dvr."sv,
          "https://a_b.home/"sv,
          "https://xn--mnchen-3ya.de/"sv,
          "https://m%C3%BCnchen.de/"sv,
          "https://dvr:"sv,
          "https://dvr:/path"sv,
          "https://dvr?query"sv,
          "https://dvr#fragment"sv,
          "https://dvr/a;b=c,d/e!f$g'h(i)j*k+l~m"sv,
          "https://dvr/%00%0a%ff"sv,
          "https://dvr//double//slash"sv,
          "https://dvr/../.."sv,
          "https://dvr:99999/"sv}) {
        EXPECT_TRUE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, TakesAnAtSignOutsideTheAuthorityForWhatItIs) {
    for (const std::string_view url :
         {"https://dvr/@user"sv, "https://dvr/user:password@elsewhere/"sv,
          "https://dvr?to=user@elsewhere"sv, "https://dvr?user:password@elsewhere"sv,
          "https://dvr#user@elsewhere"sv, "https://dvr/a?b@c#d@e"sv}) {
        EXPECT_TRUE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, NeedsNoHost) {
    // A URL all the same; what becomes of it is the browser's business.
    for (const std::string_view url :
         {"https:"sv, "https://"sv, "https:///"sv, "https:///path"sv, "https:/path"sv,
          "https:path"sv, "https:?query"sv, "https:#fragment"sv, "https://:8443/"sv}) {
        EXPECT_TRUE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, NeverCarriesCredentials) {
    for (const std::string_view url : {"https://user@dvr/"sv,
                                       "https://user:password@dvr/"sv,
                                       "https://user:@dvr/"sv,
                                       "https://:password@dvr/"sv,
                                       "https://:@dvr/"sv,
                                       "https://@dvr/"sv,
                                       "https://@"sv,
                                       "https://user@"sv,
                                       "https://user%40mail:pw@dvr/"sv,
                                       "https://%75ser:%70w@dvr/"sv,
                                       "https://us%65r@dvr"sv,
                                       "https://a@b@dvr/"sv,
                                       "https://dvr:443@elsewhere/"sv,
                                       "https://dvr:443:x@elsewhere/"sv,
                                       "https://user;auth=x@dvr/"sv,
                                       "https://@@dvr/"sv,
                                       "https://user@[::1]/"sv,
                                       "https://[::1]@dvr/"sv,
                                       "https://[user@dvr]/"sv,
                                       "https://user@dvr?query"sv,
                                       "https://user@dvr#fragment"sv,
                                       "https://user@/path"sv,
                                       "https://user:pass@dvr:8443/recordings"sv,
                                       "https://dvr%2F@elsewhere/"sv,
                                       "https://dvr&@elsewhere/"sv,
                                       "https://-@dvr/"sv,
                                       "https://%40@dvr/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, HasTheSchemeHttpsInExactlyThisSpelling) {
    for (const std::string_view url : {"http://dvr/"sv,
                                       "HTTPS://dvr/"sv,
                                       "Https://dvr/"sv,
                                       "httpS://dvr/"sv,
                                       "https+x://dvr/"sv,
                                       "httpsx://dvr/"sv,
                                       "xhttps://dvr/"sv,
                                       "https2://dvr/"sv,
                                       "htt%70s://dvr/"sv,
                                       "file:///etc"sv,
                                       "javascript:alert(1)"sv,
                                       "data:text/html,x"sv,
                                       "ftp://dvr/"sv,
                                       "mailto:a@b"sv,
                                       "x-apple:x"sv,
                                       "view-source:https://dvr/"sv,
                                       "blob:https://dvr/"sv,
                                       "https//dvr/"sv,
                                       "https"sv,
                                       "://dvr/"sv,
                                       "//dvr/"sv,
                                       "/dvr"sv,
                                       "dvr"sv,
                                       ""sv,
                                       ":"sv,
                                       "http\u017F://dvr/"sv,
                                       "h\u0442tps://dvr/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, HoldsNoWhiteSpaceAndNoControlCharacters) {
    for (const std::string_view url : {" https://dvr/"sv,
                                       "https://dvr/ "sv,
                                       "https://dvr/a b"sv,
                                       "https://d vr/"sv,
                                       "\thttps://dvr/"sv,
                                       "\nhttps://dvr/"sv,
                                       "https://dvr/\n"sv,
                                       "https://dvr/\r\nHost: x"sv,
                                       "ht\ntps://dvr/"sv,
                                       "ht\ttps://dvr/"sv,
                                       "https:\n//dvr/"sv,
                                       "https:/\t/dvr/"sv,
                                       "https://user\t@dvr/"sv,
                                       "https://d\nvr/"sv,
                                       "https\0://dvr/"sv,
                                       "https://dvr/\0"sv,
                                       "https://dvr\0@elsewhere/"sv,
                                       "https://dvr/\x7f"sv,
                                       "https://dvr/?\x1b"sv,
                                       "https://dvr/#\x01"sv,
                                       "https://dvr#a\tb"sv,
                                       "\0https://dvr/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
    for (int value = 0; value <= 0x20; ++value) {
        EXPECT_FALSE(isBrowserPage(std::string("https://dvr/a") + static_cast<char>(value)))
            << value;
    }
}

TEST(PageUrl, HoldsNoCharacterThatBrowsersDisagreeAbout) {
    for (const std::string_view url :
         {"https:\\\\dvr/"sv, "https:/\\dvr/"sv, "https://dvr\\@elsewhere/"sv, "https://dvr/\\"sv,
          "https://dvr\\.elsewhere/"sv, "https://user\\@dvr/"sv, "https://dvr/\""sv,
          "https://dvr/<script>"sv, "https://dvr/{x}"sv, "https://dvr/a|b"sv, "https://dvr/^"sv,
          "https://dvr/`"sv, "https://dvr/[x]"sv, "https://dvr/?a[]=1"sv, "https://dvr/#[x]"sv,
          "https://dvr/#a#b"sv, "https://<dvr>/"sv, "https://d|vr/"sv, "https://d^vr/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, IsAsciiAlone) {
    for (const std::string_view url :
         {"https://m\u00FCnchen.de/"sv, "https://dvr/\u00FC"sv, "https://dvr/?\u65E5"sv,
          "https://dvr/#\u00A0"sv, "https://dvr\u3002home/"sv, "https://dvr\uFF0F@elsewhere/"sv,
          "https://user\uFF20dvr/"sv, "https\uFF1A//dvr/"sv, "\uFEFFhttps://dvr/"sv,
          "https://d\u0430vr/"sv, "https://dvr/\u202Egpj"sv, "https://dvr/\u200B"sv,
          "https://dvr/\xff"sv, "https://\xC3/"sv, "https://dvr/\xC0\xAF"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, HasAPercentSignOnlyBeforeTwoHexadecimalDigits) {
    for (const std::string_view url :
         {"https://dvr/%"sv, "https://dvr/%2"sv, "https://dvr/%zz"sv, "https://dvr/%2g"sv,
          "https://dvr/%g2"sv, "https://dvr/% 2"sv, "https://dvr/%%41"sv, "https://dvr/?%"sv,
          "https://dvr/#%"sv, "https://d%vr/"sv, "https://%zz/"sv, "https://dvr%/"sv,
          "https://dvr%4/"sv, "https://dvr/%u0041"sv, "https://dvr/%-1"sv, "https://dvr#%1"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, HasAPortOfDigitsAlone) {
    for (const std::string_view url :
         {"https://dvr:https/"sv, "https://dvr:80a/"sv, "https://dvr:-1/"sv, "https://dvr:+1/"sv,
          "https://dvr:1:2/"sv, "https://dvr:%38/"sv, "https://dvr:8 /"sv, "https://dvr::/"sv,
          "https://dvr:0x50/"sv, "https://[::1]:a/"sv, "https://[::1]x/"sv, "https://[::1]8443/"sv,
          "https://[::1]::1/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, HasBracketsOnlyAroundAnAddress) {
    for (const std::string_view url :
         {"https://[::1/"sv, "https://::1]/"sv, "https://[/"sv, "https://]/"sv,
          "https://[[::1]]/"sv, "https://dvr[::1]/"sv, "https://[::1/]"sv, "https://[::1?]/"sv,
          "https://[#]/"sv, "https://::1/"sv, "https://2001:db8::7/"sv}) {
        EXPECT_FALSE(isBrowserPage(url)) << url;
    }
}

TEST(PageUrl, MayBeAsLongAsAReply) {
    const std::string path(8192, 'a');
    EXPECT_TRUE(isBrowserPage("https://dvr/" + path));
    EXPECT_FALSE(isBrowserPage("https://dvr/" + path + " "));
    EXPECT_FALSE(isBrowserPage("https://" + path + "@dvr/"));
}

}  // namespace
}  // namespace veltrix
