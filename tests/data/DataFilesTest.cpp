// Checks the data files an installation keeps in its program folder: every
// lottery the client knows has a description whose positions, pools and zones
// are the lottery's real ones, and the names agree across the three files.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/GbkCodec.h"

namespace {

namespace fs = std::filesystem;

// The tests read the data folder of the source tree, whose path the build passes in as
// BETDESK_SOURCE_DIR, so the result does not depend on the directory the tests are started from.
const fs::path kDataDir = fs::path(BETDESK_SOURCE_DIR) / "data";

// Reads the file unchanged: binary mode keeps every \r\n pair, which the byte comparison with the
// generator's output relies on. A file that cannot be opened gives an empty string and no error;
// ReadGbkFile turns that into a test failure.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The installed files are GBK; every check works on their UTF-8 form.
std::string ReadGbkFile(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  // Both checks record a failure and go on, so a missing or badly encoded file is reported with
  // its path first and the conversion still runs on whatever was read.
  EXPECT_FALSE(bytes.empty()) << path;
  EXPECT_TRUE(gbk::IsValid(bytes)) << path << " is not GBK";
  return gbk::ToUtf8(bytes);
}

// Cuts at each separator and keeps empty parts, so the number of parts is the number of separators
// plus one: "a,b" gives 2, "a," gives "a" and "", and an empty text gives one empty part. The
// tests use this to count titles and positions.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(sep, start);
    // After the last separator end is npos, so the length is far too large; substr cuts it at the
    // end of the text, which yields the last part without a special case.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Sectioned name=value text as the client reads it: "[section]" headers, then
// key=value lines in file order.
using IniSection = std::vector<std::pair<std::string, std::string>>;
// Keeps each section's lines as a vector, not a map, so that a key given twice stays visible to
// the tests. A header that appears again continues the section it named before. Keys and values
// are not trimmed, so a stray blank shows as a mismatch.
std::map<std::string, IniSection> ParseIni(const std::string& text) {
  std::map<std::string, IniSection> sections;
  // Points into the map; std::map does not move its elements on insertion, so the pointer holds
  // while later sections are added.
  IniSection* current = nullptr;
  for (std::string line : Split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      EXPECT_EQ(line.back(), ']') << line;
      current = &sections[line.substr(1, line.size() - 2)];
      continue;
    }
    const auto eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << "not a key=value line: " << line;
    EXPECT_NE(current, nullptr) << "line before any section: " << line;
    // The two checks above only record the failure. This skip keeps a bad line from being cut at
    // npos or written through a null section.
    if (eq == std::string::npos || current == nullptr) continue;
    // Only the first '=' separates, so a value may itself contain one: "a=b=c" gives the key "a"
    // and the value "b=c".
    current->emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return sections;
}

// One lottery as lottypeinfo.dat describes it. In codes a comma separates zones or positions and a
// blank separates the numbers of a pool; titles has one comma-separated entry per zone or
// position.
struct LotteryRow {
  int id = 0;
  std::string name;
  // 0 marks digit, pool and odds lotteries, 1 the pick-number ones. The start value -1 is neither,
  // so a row without the attribute fails the kind check instead of passing as 0.
  int kind = -1;
  int picks = 0, picks2 = 0, zones = 0;
  std::string titles, codes;
};

// Indexes the rows by lottery id. Problems are recorded as test failures and the loading
// continues, so the map may be incomplete; the tests therefore look rows up and check for null.
std::map<int, LotteryRow> LoadRows() {
  const std::string xml = ReadGbkFile(kDataDir / "lottypeinfo.dat");
  pugi::xml_document doc;
  // The text has been converted to UTF-8 by now, so the encoding is stated here and not left to be
  // detected from the content.
  const auto parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  EXPECT_TRUE(parsed) << parsed.description();
  std::map<int, LotteryRow> rows;
  for (const auto& node : doc.document_element().children("row")) {
    LotteryRow row;
    row.id = node.attribute("lotid").as_int();
    row.name = node.attribute("lotname").as_string();
    row.kind = node.attribute("lottype").as_int(-1);
    row.picks = node.attribute("dscodenum").as_int();
    row.picks2 = node.attribute("dscodenum2").as_int();
    row.zones = node.attribute("poscount").as_int();
    row.titles = node.attribute("postitle").as_string();
    row.codes = node.attribute("codestr").as_string();
    // emplace leaves an existing entry alone: of two rows with the same id the first is kept and
    // the second is reported.
    EXPECT_TRUE(rows.emplace(row.id, row).second) << "two rows for " << row.id;
  }
  return rows;
}

// Every LotteryType the client has rules for, with the name it must carry where
// the client has a built-in name or matches on it (the quick lotteries, the
// main-window button 51, the odds lotteries and the shared draws of 33 and 35).
const std::map<int, std::string> kCatalogue = {{10202, "时时乐"},
                                               {10401, "重庆时时彩"},
                                               {13001, "江西时时彩"},
                                               {20108, ""},
                                               {20210, "上海基诺彩"},
                                               {20406, "快乐123"},
                                               {20703, "南粤风采36选7"},
                                               {20810, "广西快乐十分"},
                                               {21406, "十一运夺金"},
                                               {21407, "群英会"},
                                               {22402, "海南快2"},
                                               {23008, ""},
                                               {23009, "11选5"},
                                               {23105, "即乐彩"},
                                               {23529, ""},
                                               {51, "双色球"},
                                               {33, "排列三"},
                                               {35, "排列五"},
                                               {52, ""},
                                               {10052, ""},
                                               {10022, ""},
                                               {11, ""},
                                               {19, ""},
                                               {16, ""},
                                               {12, ""},
                                               {18, ""},
                                               {41, "北京单场"},
                                               {42, "竞彩足球"}};

// Pools of the pick-number lotteries: picks out of first..last per zone.
struct PoolCase {
  // picks2 is 0 for a lottery with a single zone, and first2 and last2 then go unused.
  int id;
  int picks, first, last;
  int picks2, first2, last2;
};
// The first entry reads: lottery 51 takes 6 numbers out of 1 to 33 and 1 out of 1 to 16. Lottery
// 22402 is the one pool here that starts at 0.
const PoolCase kPools[] = {
    {51, 6, 1, 33, 1, 1, 16},    {23529, 5, 1, 35, 2, 1, 12}, {20210, 10, 1, 80, 0, 0, 0},
    {20108, 10, 1, 80, 0, 0, 0}, {20406, 3, 1, 30, 0, 0, 0},  {20703, 7, 1, 36, 0, 0, 0},
    {20810, 5, 1, 21, 0, 0, 0},  {21406, 5, 1, 11, 0, 0, 0},  {21407, 5, 1, 23, 0, 0, 0},
    {22402, 1, 0, 20, 0, 0, 0},  {23009, 5, 1, 11, 0, 0, 0},  {23105, 5, 1, 22, 0, 0, 0},
};

// Positions of the digit lotteries and pools, and what each position offers.
struct PositionCase {
  // The options are compared as text, so their order counts as well: a pool row listing "013" does
  // not match "310".
  int id;
  int positions;
  std::string options;
};
const PositionCase kPositions[] = {
    {10202, 3, "0123456789"}, {33, 3, "0123456789"},    {52, 3, "0123456789"},
    {10052, 3, "0123456789"}, {10401, 5, "0123456789"}, {13001, 5, "0123456789"},
    {35, 5, "0123456789"},    {10022, 7, "0123456789"}, {11, 14, "310"},
    {19, 14, "310"},          {16, 12, "310"},          {12, 8, "0123"},
    {18, 8, "0123"},
};

// Writes the range the way the file does, two digits each with single blanks between and none at
// the ends: Numbers(1, 3) is "01 02 03". An empty range gives an empty string.
std::string Numbers(int first, int last) {
  std::string text;
  char buf[8];
  for (int n = first; n <= last; ++n) {
    snprintf(buf, sizeof buf, "%02d", n);
    if (!text.empty()) text += ' ';
    text += buf;
  }
  return text;
}

// Loads the descriptions once for the whole suite and shares them between the tests, which only
// read them. The map lives from SetUpTestSuite to TearDownTestSuite, and pointers returned by Row
// are good for the same time.
class DataFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rows_ = new std::map<int, LotteryRow>(LoadRows()); }
  static void TearDownTestSuite() {
    delete rows_;
    rows_ = nullptr;
  }
  // Uses find and not operator[], which would insert an empty row for an unknown id and so spoil
  // the size comparisons in the tests.
  static const LotteryRow* Row(int id) {
    const auto it = rows_->find(id);
    return it == rows_->end() ? nullptr : &it->second;
  }
  static std::map<int, LotteryRow>* rows_;
};
std::map<int, LotteryRow>* DataFiles::rows_ = nullptr;

TEST_F(DataFiles, EveryCataloguedLotteryHasOneDescribedRow) {
  for (const auto& [id, name] : kCatalogue) {
    const LotteryRow* row = Row(id);
    ASSERT_NE(row, nullptr) << "no row for " << id;
    EXPECT_FALSE(row->name.empty()) << id;
    // An empty name in the catalogue means the client depends on no particular text, so any
    // non-empty name will do.
    if (!name.empty()) {
      EXPECT_EQ(row->name, name) << id;
    }
  }
  // The loop has found every catalogued id, and map keys are unique, so equal sizes prove that
  // both sets of ids are the same.
  EXPECT_EQ(rows_->size(), kCatalogue.size()) << "a row for a lottery the client does not know";
}

TEST_F(DataFiles, PickNumberPoolsAreTheRealOnes) {
  for (const auto& c : kPools) {
    SCOPED_TRACE(c.id);
    const LotteryRow* row = Row(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, 1);
    EXPECT_EQ(row->picks, c.picks);
    EXPECT_EQ(row->picks2, c.picks2);
    // A second pick count means a second zone. For 51 that makes two titles and a code text of "01
    // ... 33,01 ... 16"; for 23009 one title and "01 ... 11".
    const int zones = c.picks2 > 0 ? 2 : 1;
    EXPECT_EQ(row->zones, zones);
    EXPECT_EQ(Split(row->titles, ',').size(), static_cast<size_t>(zones)) << row->titles;
    std::string codes = Numbers(c.first, c.last);
    if (c.picks2 > 0) codes += "," + Numbers(c.first2, c.last2);
    EXPECT_EQ(row->codes, codes);
  }
}

// For these lotteries the pick count and the zone count both equal the number of positions.
// Lottery 33, for example, needs 3 titles and the code text "0123456789" three times, separated by
// commas.
TEST_F(DataFiles, DigitPositionsAndPoolOptionsAreTheRealOnes) {
  for (const auto& c : kPositions) {
    SCOPED_TRACE(c.id);
    const LotteryRow* row = Row(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, 0);
    EXPECT_EQ(row->picks, c.positions);
    EXPECT_EQ(row->picks2, 0);
    EXPECT_EQ(row->zones, c.positions);
    EXPECT_EQ(Split(row->titles, ',').size(), static_cast<size_t>(c.positions)) << row->titles;
    const auto entries = Split(row->codes, ',');
    ASSERT_EQ(entries.size(), static_cast<size_t>(c.positions)) << row->codes;
    for (const auto& entry : entries) EXPECT_EQ(entry, c.options);
  }
}

TEST_F(DataFiles, EveryRowIsDescribedByOneOfTheTables) {
  // A lottery added to the files must get its real facts checked here too.
  std::set<int> described = {41, 42};  // odds betting: matches come from the service
  for (const auto& c : kPools) described.insert(c.id);
  for (const auto& c : kPositions) described.insert(c.id);
  for (const auto& [id, row] : *rows_) {
    // Its row is checked after the loop instead, for consistency only: it must pick at least one
    // number and no more than its own pool holds.
    if (id == 23008) continue;  // a pick-number lottery whose pool only the files define
    EXPECT_TRUE(described.count(id)) << id;
  }
  const LotteryRow* klc = Row(23008);
  ASSERT_NE(klc, nullptr);
  EXPECT_EQ(klc->kind, 1);
  EXPECT_GT(klc->picks, 0);
  EXPECT_LE(klc->picks, static_cast<int>(Split(klc->codes, ' ').size()));
  for (int id : {41, 42}) {
    EXPECT_EQ(Row(id)->kind, 0) << id;
    // With no codes to list, the odds lotteries are told from the digit lotteries by this empty
    // text, since both carry kind 0.
    EXPECT_EQ(Row(id)->codes, "") << id;
  }
}

TEST_F(DataFiles, LotDatNamesEveryLotteryAsTheDescriptions) {
  const auto ini = ParseIni(ReadGbkFile(kDataDir / "lot.dat"));
  ASSERT_TRUE(ini.count("lottery"));
  std::set<int> named;
  for (const auto& [key, value] : ini.at("lottery")) {
    const int id = std::atoi(key.c_str());
    // atoi accepts trailing text and leading zeros, so the number is written back and compared:
    // "051" becomes 51, then "51", and fails.
    EXPECT_EQ(std::to_string(id), key);
    const LotteryRow* row = Row(id);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(value, row->name);
    named.insert(id);
  }
  // Each id in the set was found among the rows, so equal sizes mean that no described lottery is
  // left without a name.
  EXPECT_EQ(named.size(), rows_->size());
}

TEST_F(DataFiles, UserHttpDatHoldsTheAgentAndTheOfferedLotteries) {
  const auto ini = ParseIni(ReadGbkFile(kDataDir / "user_http.dat"));
  ASSERT_TRUE(ini.count("System"));
  bool agent = false;
  for (const auto& [key, value] : ini.at("System")) {
    if (key != "agentid") continue;
    agent = true;
    // The same round trip as for the keys of lot.dat; a value such as "12a" would come back as
    // "12" and differ.
    EXPECT_EQ(std::to_string(std::atoi(value.c_str())), value) << "agentid is not a number";
  }
  EXPECT_TRUE(agent);

  ASSERT_TRUE(ini.count("ulot"));
  const IniSection& offered = ini.at("ulot");
  EXPECT_FALSE(offered.empty());
  std::set<std::string> keys;
  for (const auto& [key, value] : offered) {
    // Sections keep repeated keys, so this set is what detects a lottery listed twice.
    EXPECT_TRUE(keys.insert(key).second) << "offered twice: " << key;
    const LotteryRow* row = Row(std::atoi(key.c_str()));
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(value, row->name) << key;
  }
  EXPECT_TRUE(keys.count("23009")) << "the main window starts with 23009 when it is offered";
}

TEST_F(DataFiles, AreWhatTheGeneratorWrites) {
  // mkdtemp writes the chosen name over the six X characters, so it needs a writable string. The
  // pointer it returns refers to this string's buffer, which must stay unchanged until the folder
  // is removed.
  std::string pattern = (fs::temp_directory_path() / "betdesk-data-XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  ASSERT_NE(dir, nullptr);
  // The quotes keep a path with blanks together as one argument. The script is run by python3,
  // which must be on the path, and gets the temporary folder as its output folder.
  const std::string command =
      "python3 '" + (kDataDir / "make-data-files").string() + "' '" + std::string(dir) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"lottypeinfo.dat", "lot.dat", "user_http.dat"}) {
    // Compares raw bytes, not parsed content, so a hand edit that changes only a line ending or a
    // blank also shows up as a difference.
    EXPECT_EQ(ReadBytes(fs::path(dir) / name), ReadBytes(kDataDir / name))
        << name << " differs from a fresh run of make-data-files";
  }
  fs::remove_all(dir);
}

}  // namespace
