// A result panel paints itself while it is unfocused and not selected; what it paints must be
// what QLineEdit's own painting draws, to the pixel, at any scale and in either palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <QString>
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/Panels.h"
#include "app/TextRules.h"
#include "app/Widgets.h"
#include "dark_palette.h"
#include "printing/SharedPrinter.h"
#include "settings/Settings.h"

namespace sparvik {
namespace {

// What FormatResult writes for `x` with that many decimals.
QString formatted(double x, int decimals) {
  const std::int16_t saved = DecimalPlaces;
  DecimalPlaces = static_cast<std::int16_t>(decimals);
  const std::string text = FormatResult(x);
  DecimalPlaces = saved;
  return QString::fromStdString(text);
}

QImage rendered(ResultPanel& panel, qreal scale) {
  QImage image(static_cast<int>(std::ceil(panel.width() * scale)),
               static_cast<int>(std::ceil(panel.height() * scale)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::magenta);  // nothing of it may show through
  panel.render(&image);
  return image;
}

class ResultPanelPainting : public ::testing::Test {
 protected:
  void TearDown() override { QApplication::setPalette(saved_); }
  QPalette saved_ = QApplication::palette();
};

TEST_F(ResultPanelPainting, DrawsQtsOwnPixels) {
  struct Text {
    const char* what;
    QString text;
    int decimals;
    bool cut;
  };
  const Text texts[] = {
      {"short", formatted(1.5, 3), 3, false},
      {"negative", formatted(-27.125, 3), 3, false},
      {"exponent", formatted(-1.25e-7, -1), -1, false},
      {"18 decimals, cut", formatted(-1.2345678e9, 18), 18, true},
      {"empty", QString(), 3, false},
  };
  for (const bool dark : {false, true}) {
    QApplication::setPalette(dark ? darkTestPalette() : saved_);
    for (const Text& row : texts) {
      // The panel is made under the palette, as the pages' are.
      ResultPanel panel(nullptr, "Result", QStringLiteral("Result"), 10);
      panel.followDecimals(row.decimals);
      panel.resize(panel.sizeHint());
      panel.showResult(row.text);
      const QString what =
          QStringLiteral("%1, %2 palette").arg(QLatin1String(row.what), dark ? "dark" : "light");
      ASSERT_TRUE(panel.paintsItself()) << what.toStdString();
      EXPECT_EQ(panel.cut(), row.cut) << what.toStdString();
      // The cut rule: the text's own width and a cursor's room beyond the text area (Fusion's
      // frameless edit: its rect less QLineEdit's margin each side).
      const qreal wide = QFontMetricsF(panel.font()).horizontalAdvance(row.text);
      EXPECT_EQ(panel.cut(), std::ceil(wide) + 2 > panel.width() - 4) << what.toStdString();
      // The same panel in the fixed-pitch font as shaped for other texts: not shaping results
      // changes nothing.
      ResultPanel shaped(nullptr, "Shaped", QStringLiteral("Shaped"), 10);
      shaped.setFont(fixedPitchFont());
      shaped.followDecimals(row.decimals);
      shaped.resize(panel.size());
      shaped.showResult(row.text);
      shaped.setPaintedByQt(true);
      // The same panel blank, which a text must differ from.
      ResultPanel blank(nullptr, "Blank", QStringLiteral("Blank"), 10);
      blank.resize(panel.size());
      for (const qreal scale : {1.0, 1.5, 2.0}) {
        const QImage own = rendered(panel, scale);
        panel.setPaintedByQt(true);
        const QImage qt = rendered(panel, scale);
        panel.setPaintedByQt(false);
        EXPECT_EQ(own, qt) << what.toStdString() << ", scale " << scale;
        EXPECT_EQ(own, rendered(shaped, scale)) << what.toStdString() << ", scale " << scale;
        EXPECT_EQ(own == rendered(blank, scale), row.text.isEmpty())
            << what.toStdString() << ", scale " << scale;
      }
    }
  }
}

TEST_F(ResultPanelPainting, LeavesAFocusedOrSelectedPanelToQt) {
  ResultPanel panel(nullptr, "Result", QStringLiteral("Result"), 10);
  panel.followDecimals(18);
  panel.resize(panel.sizeHint());
  panel.showResult(formatted(-1.2345678e9, 18));
  ASSERT_TRUE(panel.paintsItself());
  panel.selectAll();
  EXPECT_FALSE(panel.paintsItself());
  panel.deselect();
  panel.setCursorPosition(30);  // scrolled, as a click leaves it when the window loses the focus
  EXPECT_FALSE(panel.paintsItself());
  (void)rendered(panel, 1.0);
  panel.setCursorPosition(0);
  // Qt painted it scrolled: its next painting at the start sets the scroll a click goes by.
  EXPECT_FALSE(panel.paintsItself());
  (void)rendered(panel, 1.0);
  (void)rendered(panel, 1.0);
  EXPECT_TRUE(panel.paintsItself());
  // A text it cannot be sure to draw as Qt does.
  panel.showResult(QStringLiteral("Math Error"));
  EXPECT_FALSE(panel.paintsItself());
  panel.showResult(formatted(2.0, 18));
  panel.setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
  EXPECT_FALSE(panel.paintsItself());
}

// A panel holds its whole field in any fixed-pitch face and size a desktop may choose: a face
// whose advance is a little over a whole pixel (DejaVu Sans Mono at 15 px sets ten digits in
// 90.2 px) must not lose the last digit to a width rounded down.
TEST_F(ResultPanelPainting, HoldsAWholeFieldInEveryFontSize) {
  for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "monospace"}) {
    for (int pixels = 9; pixels <= 32; ++pixels) {
      QFont font{QString::fromLatin1(family)};
      font.setStyleHint(QFont::Monospace);
      font.setPixelSize(pixels);
      for (const int decimals : {0, 3, 18}) {
        ResultPanel panel(nullptr, "Result", QStringLiteral("Result"), 10);
        panel.setFont(font);
        panel.followDecimals(decimals);
        panel.resize(panel.sizeHint());
        const QString whole = QStringLiteral("-") + QString(panel.columns() - 1, QLatin1Char('9'));
        panel.showResult(whole);
        EXPECT_FALSE(panel.cut()) << family << " " << pixels << " px, " << decimals
                                  << " decimals, advance "
                                  << QFontMetricsF(panel.font()).horizontalAdvance(whole);
        panel.showResult(whole + QLatin1Char('9'));
        EXPECT_TRUE(panel.cut()) << family << " " << pixels << " px, one character more";
      }
    }
  }
}

// Results are padded with blanks and the report and the constants table are laid out in
// columns: the fixed-pitch font sets every character of them one advance wide, the screen's and
// the printer's default alike. Also under a Japanese locale (this test runs again under one),
// where the font matcher puts a Japanese face first that sets a blank at less than half a digit.
TEST(FixedPitchFont, SetsEveryCharacterOfResultsAndTheReportEvenly) {
  const QString characters = QStringLiteral(" +-.0123456789EINFaeiklmnotuvWxy:=()/");
  for (const auto& [what, font] :
       {std::pair{"screen", fixedPitchFont()}, std::pair{"printer", QFont(printerFont())}}) {
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    for (QChar c : characters)
      EXPECT_EQ(metrics.horizontalAdvance(c), advance)
          << what << " font " << QFontInfo(font).family().toStdString() << ": '"
          << QString(c).toStdString() << "'";
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("     6.502")),
              metrics.horizontalAdvance(QStringLiteral("-10000.000")))
        << what;
  }
}

}  // namespace
}  // namespace sparvik
