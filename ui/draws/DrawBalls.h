// The ball pictures of the draw panels, drawn in code: the digit balls 0-9,
// the number balls 1-99, the plain red and blue balls that carry a label, and
// the panel backgrounds. Pictures are made once and shared.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace ui {

inline constexpr int kBallSize = 36;       // the quick panel's balls
inline constexpr int kSmallBallSize = 26;  // the slow panel's balls

// Digit ball d (0..9); an empty ball for any other value.
QPixmap DigitBall(int digit);
// Number ball n (1..99) written with two digits; an empty ball otherwise.
QPixmap NumberBall(int number);
// A ball without writing, for a blank or a malformed part of a code.
QPixmap EmptyBall();
// The slow panel's red (main) and blue (extra) balls; a label writes on them.
QPixmap PlainBall(bool red);
// A panel background of the given colours.
QPixmap PanelBackground(const QColor& top, const QColor& bottom, int width, int height);

}  // namespace ui
