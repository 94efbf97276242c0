/*
 * Recognises the keypad's decimal key and tidies text put into an edit. The validator hands each
 * text and cursor to cleanInserted, which first removes a line break ending just before the
 * cursor, then rebuilds the rest character by character, keeping the cursor at the same place in
 * the text.
 */
#include "app/EditInput.h"

#include <QKeyEvent>
#include <algorithm>

namespace sparvik {

bool keypadDecimal(const QKeyEvent& event) {
  if (!(event.modifiers() & Qt::KeypadModifier)) return false;
  if (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma) return true;
  // Some layouts give the key the locale's own separator (the Arabic decimal separator).
  const QString typed = event.text();
  return typed.size() == 1 && (typed == QLatin1String(".") || typed == QLatin1String(",") ||
                               typed.front() == QChar(0x066B));
}

namespace {
bool lineBreak(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) ||
         c == QChar(0x2029);
}
}  // namespace

void cleanInserted(QString& text, int& cursor) {
  cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
  // The one line break that ends what was put in: CR LF, LF or CR.
  if (cursor > 0 && lineBreak(text.at(cursor - 1))) {
    const bool crlf = cursor > 1 && text.at(cursor - 2) == QLatin1Char('\r') &&
                      text.at(cursor - 1) == QLatin1Char('\n');
    // "12\r\n" with the cursor at 4 becomes "12" with the cursor at 2.
    const int length = crlf ? 2 : 1;
    text.remove(cursor - length, length);
    cursor -= length;
  }
  QString kept;
  kept.reserve(text.size());
  int keptCursor = cursor;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A CR LF left inside gives two blanks, one per character, so the cursor needs no correction
    // here.
    if (lineBreak(c) || c == QLatin1Char('\t')) {
      kept += QLatin1Char(' ');
    } else if (c.category() == QChar::Other_Control) {
      // Only a character dropped before the cursor shifts it.
      if (i < cursor) --keptCursor;
    } else {
      kept += c;
    }
  }
  text = kept;
  cursor = keptCursor;
}

QValidator::State InsertedTextCleaner::validate(QString& text, int& cursor) const {
  cleanInserted(text, cursor);
  return Acceptable;
}

}  // namespace sparvik
