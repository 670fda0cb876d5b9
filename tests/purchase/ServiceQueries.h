// What the purchase tests ask the service directly, beside the dialogs they
// drive: the demonstration user's balance and a lottery's open issues.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "app/CommandChannel.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "purchase/TLotBuy.h"

// The demonstration user's balance now (8224), 1/10000 yuan; the test stops
// when the service does not answer.
inline int64_t DemoBalance(app::ICommandChannel* channel, const QString& password) {
  const auto b = purchase::TLotBuy::QueryBalance(channel, "demo", password,
                                                 platform::TClock::Instance().Now().date());
  if (!b) qFatal("no balance");
  return *b;
}

// The open issues of a lottery as the service lists them (8201, gettype 3).
inline QStringList OpenIssuesOf(app::ICommandChannel* channel, int lottery) {
  const auto answer =
      channel->SendPlain("8201", QString::fromStdString(protocol::commands::OpenIssuesByType(
                                     std::to_string(ServiceNoOf(lottery)), 3)));
  if (!answer) return {};
  const protocol::TAnswerDoc doc = protocol::ParseAnswer(answer->toStdString());
  return QString::fromStdString(protocol::IssueListText(protocol::AnswerRoot(doc)))
      .split(';', Qt::SkipEmptyParts);
}
