#include "ui/entry/BetListFile.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>

namespace ui {

bool SaveBetTexts(const QString& fileName, const TArrChip& chips) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QStringEncoder gbk("GBK");
  QByteArray chunk;
  for (const TChipView c : chips) {
    // BetTexts are ASCII but for a few words; ASCII is the same in GBK.
    const bool ascii = std::all_of(c.betText.begin(), c.betText.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii)
      chunk.append(c.betText.data(), qsizetype(c.betText.size()));
    else
      chunk += gbk(QString::fromUtf8(c.betText.data(), qsizetype(c.betText.size())));
    chunk += "\r\n";
    if (chunk.size() >= (1 << 20)) {
      if (file.write(chunk) != chunk.size()) return false;
      chunk.clear();
    }
  }
  // A BetText GBK cannot hold would be written wrong: better no file.
  if (gbk.hasError()) return false;
  if (file.write(chunk) != chunk.size()) return false;
  return file.commit();
}

QString ProposedBetFileName(const QString& lotteryName, const QString& shownIssue,
                            const QDate& today) {
  const QString issue = shownIssue.startsWith('<') ? today.toString("yyyyMMdd") : shownIssue;
  return lotteryName + "_" + issue + ".txt";
}

}  // namespace ui
