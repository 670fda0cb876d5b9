/*
 * Checks the request bodies that the command builders produce, first as exact text and then by
 * parsing them and sending them through the whole envelope. Table-driven tests compare each body
 * byte for byte; others feed in text meant to break out of an attribute and read the result back
 * with pugixml. Arrived carries a body through wire encoding, payload, signing and verification,
 * so a value is judged by what the receiving side reads. Text that cannot make that trip has to
 * raise FieldValueError while the body is being built, before anything is encoded or signed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "TestSupport.h"
#include "protocol/Codec.h"
#include "protocol/Commands.h"
#include "protocol/Envelope.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

namespace cmd = commands;

// The comparison is on raw text, so odd spacing is part of the expectation: the double blank in
// AllOpenIssues, the blank after the closing bracket in IssuesInWindow, the missing blank before
// the slash in Login. Tidying a template breaks this test even though an XML reader would see the
// same data.
TEST(CommandBodies, TemplatesAreFilledInAttributeOrder) {
  const std::pair<std::string, std::string> cases[] = {
      {cmd::Login("u", "p", "1234"),
       R"(<user username="u" password="p" softid="721" rand="1234"/>)"},
      {cmd::ChangePassword("u", "p", "n"),
       R"(<user action="1" username="u" password="p" newpassword="n" />)"},
      {cmd::OpenIssues("23", 3, "", 1),
       R"(<trade lottype="23" playtype="3" expect="" gettype="1" />)"},
      {cmd::AllOpenIssues(16), R"(<trade lottype="16"  gettype="0" />)"},
      {cmd::OpenIssuesByType("5", 2), R"(<trade lottype="5" gettype="2" />)"},
      {cmd::OpenIssuesOfPlay("5", "7", "2010001", 1),
       R"(<trade lottype="5" playtype="7" expect="2010001" gettype="1" />)"},
      {cmd::ProjectDetails("u", "p", 77, "9"),
       R"(<trade username="u" password="p" projectid="77" lottype="9" />)"},
      {cmd::ProjectBets(77, 9, 1, "u", "p"),
       R"(<trade projectid="77" lottype="9" playtype="1" showtype="0" username="u" password="p" />)"},
      {cmd::ProjectList("77", 9, false), R"(<trade projectid="77" lottype="9" pageno="0" />)"},
      {cmd::ProjectList("77", 9, true), R"(<trade projectid="77" lottype="9" pageno="1" />)"},
      {cmd::Matches("25", 100501, ""), R"(<trade lottype="25" expect="100501" newplay="" />)"},
      {cmd::AccountRecords("u", "p", 7, 1),
       R"(<user username="u" password="p" type="0" viewdate="7"  pageno="1"/>)"},
      {cmd::OrderRecords("u", "p", 23, 30, 2),
       R"(<user username="u" password="p" lottype="23" viewdate="30" pageno="2" state="2" />)"},
      {cmd::ChaseRecords("u", "p", 23, 3, 1),
       R"(<user username="u" password="p" lottype="23" time="3" pageno="1" />)"},
      {cmd::ChaseDetails("u", "p", "23", 5),
       R"(<user username="u" password="p" lottype="23" id="5" />)"},
      {cmd::FollowedSchemes("u", "p"), R"(<user username="u" password="p" pageno="1" />)"},
      {cmd::Balance("u", "p"), R"(<user username="u" password="p" />)"},
      {cmd::BalanceWithDate("u", "p", "2010-05-01"),
       R"(<user username="u" password="p" date="2010-05-01" />)"},
      {cmd::Notices(true), R"(<Query softID="721"/>)"},
      {cmd::Notices(false), R"(<Query softID=""/>)"},
      {cmd::DayBalance("u", "p", "2010-05-01"),
       R"(<Query username="u" password="p" date="2010-05-01" />)"},
      {cmd::IssuesInWindow(23, "2010-05-01 09:00:00", "2010-05-01 23:00:00"),
       R"(<Query lottype="23" startdate="2010-05-01 09:00:00" enddate="2010-05-01 23:00:00" type="1" flag="1"/> )"},
      {cmd::IssuesOfYear(1, 2010),
       R"(<Query lottype="1" startdate="2010-01-01 00:00:01" enddate="2010-12-31 23:59:59" type="0" flag="0"/> )"},
      {cmd::Odds(100501, "cbf"), R"(<Query lottype="25" expect="100501" playtype="cbf" />)"},
      {cmd::DrawResults(5, "2010100", "2010110"),
       R"(<Query lottype="5"  startexpect="2010100" endexpect="2010110" />)"},
      {cmd::ServerTimeAtStartup(), R"(<Req sid="8247" memo=" "> </Req>)"},
      {cmd::ServerTime(), ""},
      {cmd::AccountRefresh("u", "p"), R"(<userinfo username="u" password="p" />)"},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(body, expected);
  EXPECT_EQ(cmd::MainWindowIssuePlayType(33), 1);
  EXPECT_EQ(cmd::MainWindowIssuePlayType(35), 7);
  EXPECT_EQ(cmd::MainWindowIssuePlayType(10401), 3);
}

// An empty telephone, QQ or other optional value drops its whole attribute, while address and post
// are written even when empty. The second call leaves the middle optional empty, which shows that
// 99 still lands in qq and does not slide into the gap.
TEST(CommandBodies, ContactDataSendsOnlyFilledOptionalFields) {
  EXPECT_EQ(cmd::ChangeContactData("u", "p", "addr", "100000", "", "", ""),
            R"(<user action="0" username="u" password="p" address="addr" post="100000" />)");
  EXPECT_EQ(
      cmd::ChangeContactData("u", "p", "a", "", "138", "", "99"),
      R"(<user action="0" username="u" password="p" address="a" post="" telphone="138" qq="99" />)");
}

// A customer's text must stay one attribute value whatever it contains.
TEST(CommandBodies, HostileValuesStayInsideTheirAttribute) {
  // Each value attacks a different step: a quote that would start a new attribute, markup that
  // would close the element and open a second one, an entity that must be escaped again to come
  // back as typed, and placeholders that must not be filled once they are inside a value. The
  // empty string covers values that vanish.
  const std::string hostile[] = {
      R"(x" admin="1)", "a<b/>c", "a&amp;b", "%s%d%s", R"("/><user username="evil)", "张三'", "",
  };
  for (const auto& v : hostile) {
    // The same value goes into every text parameter, so the loop below can compare an attribute
    // with v without knowing which parameter it came from.
    std::string bodies[] = {
        cmd::Login(v, v, v),
        cmd::ChangeContactData(v, v, v, v, v, v, v),
        cmd::ChaseDetails(v, v, v, 1),
        cmd::DrawResults(5, v, v),
    };
    for (const auto& body : bodies) {
      pugi::xml_document doc;
      // pugixml accepts several top-level elements, so a successful parse alone does not prove
      // that the body is still one element; the sibling check below is needed as well.
      ASSERT_TRUE(doc.load_string(body.c_str())) << body;
      pugi::xml_node e = doc.document_element();
      EXPECT_FALSE(e.first_child()) << body;  // no element smuggled in
      EXPECT_FALSE(e.next_sibling()) << body;
      EXPECT_FALSE(e.attribute("admin")) << body;  // no attribute added
      for (pugi::xml_attribute a : e.attributes()) {
        std::string name = a.name();  // every text parameter comes back unchanged
        // Attributes holding digits alone, such as softid 721 or the id 1 passed here, are
        // constants or numbers and are skipped. An empty value does not count as a number, so a
        // text that got lost on the way is still compared with v and fails.
        bool fixedOrNumber =
            std::string(a.value()).find_first_not_of("0123456789") == std::string::npos &&
            !std::string(a.value()).empty();
        if (!fixedOrNumber) {
          EXPECT_EQ(a.value(), v) << name << " in " << body;
        }
      }
    }
  }
  // The user name is itself a placeholder. If inserted text were scanned again, the password b
  // would end up in username.
  EXPECT_EQ(cmd::Login("%s", "b", "c"),
            R"(<user username="%s" password="b" softid="721" rand="c"/>)");
}

// The value of one attribute after the body has travelled: request text,
// GBK, payload and signed form on the client, checked and decoded by the
// service side and read by an XML reader.
std::string Arrived(const std::string& body, const char* attribute) {
  // The body is escaped when it is built, so the conversion to GBK comes after that and before
  // compression; the signature then covers the finished payload.
  std::string payload = EncodePayload(Utf8ToWire(BuildRequestText("8002", body)));
  SignedRequest got = VerifySignedRequest(
      SignedFormBody(payload, testing::TestKey(), DigestCase::Lower), testing::TestKey());
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns a string. After a failure the code runs on.
  EXPECT_TRUE(got.ok) << got.error;
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(got.requestXml.c_str())) << got.requestXml;
  // The document element is the Req wrapper, so the command's own element is its first child.
  // pugixml answers a missing node or attribute with empty text, so a failed step shows up as a
  // mismatch in the caller and not as a crash.
  return doc.document_element().first_child().attribute(attribute).value();
}

// Typed text reaches the service exactly as typed, or is refused before it
// is sent; it is never quietly changed on the way.
TEST(FieldValues, ArriveUnchangedOrAreRefusedNamingTheField) {
  struct Case {
    const char* why;
    std::string value;
    // True means the value must arrive unchanged; false means building the body must throw.
    bool sent;
  };
  // The NUL case passes an explicit length, because a string made from the bare literal would end
  // at the NUL and test only "a".
  const Case cases[] = {
      {"tab would be folded into a blank by the reader", "a\tb", true},
      {"LF likewise", "line1\nline2", true},
      {"CR likewise", "a\rb", true},
      {"CR LF, a line break typed in a memo field", "街道1号\r\n2单元", true},
      {"markup characters", "<a href=\"x\">&amp;</a>", true},
      {"Chinese text and a full-width yuan sign", "张三￥", true},
      {"the euro sign, which code page 936 has (0x80)", "€", true},
      {"NUL would cut the text short", std::string("a\0b", 3), false},
      {"0x01, a control character no reader accepts", "a\x01", false},
      {"DEL", "a\x7f", false},
      {"ESC", "\x1b[31m", false},
      {"an emoji GBK cannot carry", "好😀", false},
      {"a Korean syllable GBK lacks", "한", false},
      {"bytes that are not UTF-8", "\xff\xfe", false},
  };
  for (const auto& c : cases) {
    try {
      std::string body = cmd::ChangeContactData("u", "p", c.value, "100000", "", "", "");
      // Reached only when the builder accepted the value, so a case marked as not sendable fails
      // here.
      EXPECT_TRUE(c.sent) << c.why << ": not refused";
      EXPECT_EQ(Arrived(body, "address"), c.value) << c.why;
    } catch (const FieldValueError& e) {
      EXPECT_FALSE(c.sent) << c.why << ": refused";
      EXPECT_EQ(e.Field(), "address") << c.why;
      EXPECT_STREQ(e.what(), "“address”中有不能发送的字符") << c.why;
    }
  }
}

// Every text placeholder names its own attribute in the refusal, also the
// optional attributes of the contact data and those of the login.
TEST(FieldValues, RefusalNamesTheAttributeOfThePlaceholder) {
  // The control character 0x02 makes the value unsendable, while the other arguments are harmless,
  // so the refusal can only concern the field under test.
  const std::string bad = "x\x02";
  struct Case {
    const char* why;
    // The call is wrapped so that it runs inside the try block below; building the strings
    // directly in the table would throw before the loop starts.
    std::function<std::string()> build;
    const char* field;
  };
  const Case cases[] = {
      {"user name at login", [&] { return cmd::Login(bad, "p", "1"); }, "username"},
      {"password at login", [&] { return cmd::Login("u", bad, "1"); }, "password"},
      {"verification code", [&] { return cmd::Login("u", "p", bad); }, "rand"},
      {"new password", [&] { return cmd::ChangePassword("u", "p", bad); }, "newpassword"},
      {"postcode", [&] { return cmd::ChangeContactData("u", "p", "a", bad, "", "", ""); }, "post"},
      {"telephone", [&] { return cmd::ChangeContactData("u", "p", "a", "1", bad, "", ""); },
       "telphone"},
      {"QQ", [&] { return cmd::ChangeContactData("u", "p", "a", "1", "", "", bad); }, "qq"},
      {"a bare template", [&] { return FillBody(R"(<q memo="%s"/>)", {std::string_view(bad)}); },
       "memo"},
  };
  for (const auto& c : cases) {
    try {
      c.build();
      ADD_FAILURE() << c.why << ": not refused";
    } catch (const FieldValueError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.why;
      // The name has to be in the message too, not just in Field(), since a caller that catches
      // the base ProtocolError has only the text to go by.
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << c.why;
    }
  }
  // A refusal is a protocol error, so callers that catch those see it too.
  EXPECT_THROW(cmd::Login(bad, "p", "1"), ProtocolError);
}

// Here %s takes text and escapes it, %d takes an integer, and a percent sign followed by anything
// else is copied, as in 100%. Too few values, too many values or a value of the wrong kind is a
// mistake in the calling code and raises std::logic_error.
TEST(FillBody, KindAndCountOfValuesMustMatch) {
  EXPECT_EQ(FillBody(R"(<a x="%s" n="%d" p="100%"/>)", {std::string_view("<"), int64_t{-5}}),
            R"(<a x="&lt;" n="-5" p="100%"/>)");
  EXPECT_THROW(FillBody("%s %s", {std::string_view("a")}), std::logic_error);
  EXPECT_THROW(FillBody("%s", {std::string_view("a"), std::string_view("b")}), std::logic_error);
  EXPECT_THROW(FillBody("%d", {std::string_view("1")}), std::logic_error);
}

}  // namespace
}  // namespace protocol
