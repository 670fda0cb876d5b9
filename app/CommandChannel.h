// How the client's windows reach the service: the data module's synchronous
// routes, the asynchronous pooled route with a result handler called on the
// user-interface thread, and the verification image. The protocol layer
// provides the real one; tests provide scripted ones.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace app {

// What an asynchronous command hands to its result handler.
struct TServerReply {
  bool success = false;
  QString outerErrCode;  // "" when the post failed or no connection could be had
  QString answerErrCode;
  QString errDesc;
  QString answerXml;  // the decoded answer document (text), printed from doc
  int tag = 0;
  // The decoded answer, parsed once by the pool and shared; null when none.
  std::shared_ptr<const pugi::xml_document> doc;

  // The root element of the decoded answer; null when there is none.
  pugi::xml_node Answer() const { return doc ? doc->document_element() : pugi::xml_node(); }
};

using TResultHandler = std::function<void(const TServerReply&)>;

class ICommandChannel {
 public:
  virtual ~ICommandChannel() = default;
  // Plain route: the decoded answer text, or nothing when the post failed or
  // the reply was not an XML document.
  virtual std::optional<QString> SendPlain(const QString& code, const QString& body) = 0;
  // Verified route: true when the reply's signature matched; the decoded answer
  // goes to *answer.
  virtual bool SendVerified(const QString& code, const QString& body, QString* answer) = 0;
  // Pooled route for a command the customer started: returns at once and never
  // throws; the handler runs later on the user-interface thread, exactly once.
  // With every connection taken the request waits (off this thread) for one,
  // up to the pool's acquire wait; then the handler hears success false and
  // the busy text (IsBusyReply). When owner is given and has been destroyed by
  // the time the answer arrives, the handler is dropped.
  virtual void PostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                         const QObject* owner = nullptr) = 0;
  // Pooled route for periodic work (timer ticks): false, with nothing sent and
  // the handler never called, when no connection is free now; otherwise as
  // PostAsync.
  virtual bool TryPostAsync(const QString& code, const QString& body, int tag,
                            TResultHandler handler, const QObject* owner = nullptr) = 0;
  // The verification picture (JPEG bytes); empty on failure.
  virtual QByteArray FetchVerifyImage() = 0;
};

// The channel of the process (set at start-up, or by a test).
ICommandChannel* Channel();
void SetChannel(ICommandChannel* channel);

// The handler, or, when owner is given, a handler that does nothing once owner
// has been destroyed (the window that asked has closed meanwhile).
TResultHandler GuardedHandler(TResultHandler handler, const QObject* owner);

// The reply a request gets when no connection came within the acquire wait.
TServerReply BusyReply(int tag);
bool IsBusyReply(const TServerReply& reply);

// The XML attribute-text form of a value: a value typed by the customer cannot
// add or change attributes or elements of a request body.
QString XmlAttr(const QString& value);

}  // namespace app
