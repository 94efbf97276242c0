// What reaches an input edit besides typed characters: the keypad's decimal key and pasted or
// dropped text.
#pragma once

#include <QString>
#include <QValidator>

class QKeyEvent;

namespace sparvik {

// The keypad's decimal key, whatever it types in the keyboard layout (a German one types ",").
// Numbers are read with a point only, so that key types a point.
bool keypadDecimal(const QKeyEvent& event);

// Text that reached an edit by pasting or dropping, with `cursor` just after it. One line break
// ending it (a spreadsheet cell brings one) is dropped; a line break or tab inside it becomes a
// blank, so two values never run together into one number; any other control character is
// dropped, as it cannot be typed (a form feed would reach the printer raw).
void cleanInserted(QString& text, int& cursor);

// Applies cleanInserted to every change of an edit's text: typing cannot bring a control
// character, so only what is pasted, dropped or assigned changes. It never rejects a text:
// whether the text is a number is the page's business.
class InsertedTextCleaner : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& text, int& cursor) const override;
};

}  // namespace sparvik
