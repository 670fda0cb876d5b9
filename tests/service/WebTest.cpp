/*
 * Exercises the service's plain web pages over HTTP: update check, advertisements, pop-up
 * messages, usage reports, trade files and signed login. The tests put rows straight into the
 * service's database, request a page through the client's HTTP handle and compare the text after
 * conversion from GBK. Tests that need settings, ads or files insert them first, since the answers
 * are built from those rows.
 */
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using WebTest = ServiceFixture;

// A request that got no response yields an empty text, so the comparison fails with a message
// instead of dereferencing an empty result.
std::string Utf8(const httplib::Result& r) { return r ? gbk::ToUtf8(r->body) : ""; }

TEST_F(WebTest, UpdateAnswerOffersOnlyANewerVersion) {
  auto& http = client_->Http();
  // Before the test has written any update settings the answer starts with "[", the same sign that
  // later marks a client already at 8.41.
  EXPECT_EQ(Utf8(http.Get("/down/dgRovoZirivo.asp?softid=721&ver=8.40&TopAgent=0")).substr(0, 1),
            "[");
  Db& db = service_->Conn();
  db.Exec("INSERT OR REPLACE INTO settings VALUES('update.version','8.41')");
  db.Exec("INSERT OR REPLACE INTO settings VALUES('update.url','http://127.0.0.1/r.zip')");
  db.Exec("INSERT OR REPLACE INTO settings VALUES('update.must','2')");
  EXPECT_EQ(Utf8(http.Get("/down/dgRovoZirivo.asp?softid=721&ver=8.40")),
            "version=8.41;url=http://127.0.0.1/r.zip;must=2");
  EXPECT_EQ(Utf8(http.Get("/down/dgRovoZirivo.asp?softid=721&ver=8.41")).substr(0, 1), "[");
}

TEST_F(WebTest, AdsMessagesAndReports) {
  Db& db = service_->Conn();
  db.Exec("INSERT INTO ads(image,text,url,staytime) VALUES('pic/ad1.jpg','甲','/',3)");
  // The empty url matters: the answer below must show it as the service's own root address. The
  // separator inside the text must arrive unchanged.
  db.Prepare("INSERT INTO messages(title,text,url,addtime) VALUES('标题','第一行$_$第二行','',?)")
      .Bind(1, service_->Now())
      .Run();
  auto& http = client_->Http();
  std::string ads = Utf8(http.Get("/data/ad/softad.asp?softid=721&ver=8.40&prodcode=0"));
  std::string host = "http://127.0.0.1:" + std::to_string(port_);
  EXPECT_NE(ads.find("ad1.image=" + host + "/data/ad/pic/ad1.jpg\r\n"), std::string::npos) << ads;
  EXPECT_NE(ads.find("ad1.text=甲\r\nad1.url=" + host + "/\r\nad1.staytime=3"), std::string::npos);
  auto pic = http.Get("/data/ad/pic/ad1.jpg");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->get_header_value("Content-Type"), "image/jpeg");

  std::string msgs = Utf8(http.Get("/data/Soft/SoftPopMessage.asp?softid=721&udata=2000-01-01"));
  EXPECT_EQ(msgs, "标题|第一行$_$第二行|" + host + "/");
  // A udata 60 seconds after the message's addtime lies past it, so the message no longer
  // qualifies.
  std::string later = ServiceTimeText(service_->Now() + 60);
  EXPECT_EQ(
      Utf8(http.Get(("/data/Soft/SoftPopMessage.asp?udata=" + protocol::UrlEscape(later)).c_str())),
      "")
      << "messages already shown are not sent again";

  http.Get("/data/soft/SoftOpen.asp?softid=721&ver=8.40&agent=5&maccode=001122334455");
  http.Get("/data/updateins.asp?sn=S1&id=7");
  // Ordering by id gives the reports in the order of the two requests: open first, install second.
  auto st = db.Prepare("SELECT kind, query FROM reports ORDER BY id");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), "open");
  EXPECT_NE(st.Text(1).find("maccode=001122334455"), std::string::npos);
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), "install");
}

TEST_F(WebTest, TradeFilesAreServedByNameOnly) {
  service_->Conn().Exec("INSERT INTO tradefiles VALUES('p1.txt','1|1,2,3;6|4,5,6')");
  auto& http = client_->Http();
  EXPECT_EQ(Utf8(http.Get("/staticdata/tradeFile/userfile/p1.txt")), "1|1,2,3;6|4,5,6");
  auto missing = http.Get("/staticdata/tradeFile/userfile/none.txt");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  auto escape = http.Get("/staticdata/tradeFile/userfile/..%2F..%2Fsvc.db");
  ASSERT_TRUE(escape);
  // An SQLite database file begins with that word, so its absence shows that the database was not
  // sent. The status is left open.
  EXPECT_EQ(escape->body.find("SQLite"), std::string::npos);
}

TEST_F(WebTest, SignedLoginAddressIsVerified) {
  std::string created = ServiceTimeText(service_->Now());
  auto url = [&](const std::string& password, const std::string& key) {
    std::string u = protocol::UrlEscape("alice");
    // The digest covers the escaped user name but the raw password and the time with its original
    // separator; the address carries the password escaped and %20 in the time. Mixing these forms
    // up would make even the right key fail.
    std::string sign =
        protocol::Md5Hex("signtype=1&merchantacctid=1001&username=" + u + "&password=" + password +
                         "&createtime=" + created + "&key=" + key);
    for (auto& c : sign) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return "/user/login.go?input_charset=UTF-8&signtype=1&merchantacctid=1001&username=" + u +
           "&password=" + protocol::UrlEscape(password) + "&createtime=" + created.substr(0, 10) +
           "%20" + created.substr(11) + "&signmsg=" + sign + "&backurl=/trade/dc/spf/index.html";
  };
  auto& http = client_->Http();
  http.set_url_encode(false);  // the address goes out exactly as a browser sends it
  auto ok = http.Get(url("secret1", "0123456789abcdef").c_str());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_NE(ok->body.find("/trade/dc/spf/index.html"), std::string::npos);
  auto forged = http.Get(url("secret1", "fedcba9876543210").c_str());
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 403);
  // Correctly signed but with another password: a valid signature alone must not log the user in.
  auto wrongPw = http.Get(url("guess12", "0123456789abcdef").c_str());
  ASSERT_TRUE(wrongPw);
  EXPECT_EQ(wrongPw->status, 403);
}

}  // namespace
}  // namespace betsvc::testing
