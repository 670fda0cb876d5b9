/*
 * Resolves a LotteryType to its TLotInfoSet, asking the built-in quick descriptions first and
 * scanning the XML rows only when those have no entry. A file load runs from raw bytes through
 * UTF-8 text and the parsed document to the first matching row. Both functions fill a local record
 * and move it into out only on success, so a failed call cannot leave out half filled.
 */
#include "engine/LotInfoFile.h"

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "common/GbkCodec.h"
#include "engine/TLotBuyBase.h"

namespace {

// A missing attribute and a non-numeric one both give 0, so callers cannot tell either from a
// written "0".
int32_t IntAttribute(const pugi::xml_node& row, const char* name) {
  return row.attribute(name).as_int(0);
}

// The returned string is a copy, because the parser's text dies with the document when the load
// returns.
std::string TextAttribute(const pugi::xml_node& row, const char* name) {
  return row.attribute(name).as_string();
}

}  // namespace

bool LoadLotInfoFile(const std::string& path, int32_t lotteryType, TLotInfoSet& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file is GBK whatever its declaration says; convert once here and let
  // the parser read UTF-8.
  std::string text = gbk::ToUtf8(bytes);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return false;
  }
  for (pugi::xpath_node found : document.select_nodes("//row")) {
    pugi::xml_node row = found.node();
    // The first row with this lotid wins and later duplicates are not looked at.
    if (IntAttribute(row, "lotid") != lotteryType) continue;
    TLotInfoSet info;
    info.id = lotteryType;
    info.name = TextAttribute(row, "lotname");
    info.kind = IntAttribute(row, "lottype");
    info.picks = IntAttribute(row, "dscodenum");
    info.picks2 = IntAttribute(row, "dscodenum2");
    info.zones = IntAttribute(row, "poscount");
    info.zoneTitles = TextAttribute(row, "postitle");
    info.codes = TextAttribute(row, "codestr");
    info.url = TextAttribute(row, "loturl");
    info.publisher = IntAttribute(row, "lotpublisher");
    info.defaultSingle = TextAttribute(row, "defaultdschip");
    info.defaultDraw = TextAttribute(row, "defaultkjchip");
    info.resultId = IntAttribute(row, "resultid");
    info.wantSeqShot = IntAttribute(row, "wantseqshot");
    info.hasSpecCode = IntAttribute(row, "havespeccode");
    info.combChipType = IntAttribute(row, "combchiptype");
    out = std::move(info);
    return true;
  }
  return false;
}

bool LotteryInfo(int32_t lotteryType, const std::string& lotInfoPath, TLotInfoSet& out) {
  TLotInfoSet info;
  if (TLotBuyBase::QuickLotteryInfo(lotteryType, info)) {
    out = std::move(info);
    return true;
  }
  return LoadLotInfoFile(lotInfoPath, lotteryType, out);
}
