// What screen readers get from the pages' labels and result panels. Qt's own label interface
// hides a label's text once the label has an accessible name, so a unit label named "Return Loss
// unit" never said "dB", and the error panel never said "Math Error". Qt's line edit interface
// calls a read-only edit editable too, and offers to edit it, where a result can only be read.
// A unit label beside a list that says the same unit as its value is read by its name alone.
#pragma once

#include "app/Widgets.h"

namespace sparvik {

// Makes every PlainLabel (the pages' labels, titles and error panels) read as its accessible
// name followed by the text it shows, when the two differ ("Return Loss unit: dB"), with the
// shown text as its value and text; and every result panel read as a text that can be read,
// selected and copied, but not edited. Done once; any later call does nothing.
void installLabelAccessibility();

// A label of signs (": 1", "+ / -") named by what they say in words ("Ratio to 1"): a screen
// reader reads its name alone, as the signs after it would say it again. Its value and text stay
// the signs it shows.
class SignsLabel : public PlainLabel {
  Q_OBJECT

 public:
  using PlainLabel::PlainLabel;
};

QLabel* makeSignsLabel(QWidget* parent, const char* name, const QString& signs,
                       const QString& words);

// Tells a listening screen reader that an error panel now shows its message, or has gone blank.
// A reader speaks none of the panel's own changes, as the panel never has the focus, so the
// message comes as a notification (an object of the panel's that shows while the message
// does), which readers speak wherever the user is. Call it only while a reader listens
// (QAccessible::isActive()).
void announceErrorPanel(QLabel& panel);

// Tells a listening screen reader, as above, the message an error panel of a page just turned to
// already shows: the reader speaks the page's tab and the input the focus goes to, never the
// panel, and the user would take the page's results as good. A blank panel tells nothing. Call
// it only while a reader listens, after the focus has moved.
void retellErrorPanelsUnder(QWidget& page);

}  // namespace sparvik
