// The text scramble of stored passwords and of the installation's scrambled
// values: a seed byte and a running sum under a repeating 7-byte key, written as
// lower-case hexadecimal. It works on the GBK bytes of the text.
#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// Bytes level; the key is the scramble key of the settings.
QByteArray ScrambleBytes(const QByteArray& plain, const QByteArray& key, int seed);
// Returns false (and leaves out unchanged) when the text is not a scramble.
bool UnscrambleBytes(const QByteArray& hex, const QByteArray& key, QByteArray* out);

// With the process's scramble key and a random seed 0-255.
QString Scramble(const QString& text);
// Input returned unchanged when it cannot be unscrambled; "" gives "".
QString Unscramble(const QString& text);

}  // namespace app
