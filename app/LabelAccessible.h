// What screen readers get from the pages' labels and result panels. Qt's own label interface
// hides a label's text once the label has an accessible name, so a unit label named "Return Loss
// unit" never said "dB", and the error panel never said "Math Error". Qt's line edit interface
// calls a read-only edit editable too, and offers to edit it, where a result can only be read.
#pragma once

class QLabel;

namespace sparvik {

// Makes every PlainLabel (the pages' labels, titles and error panels) read as its accessible
// name followed by the text it shows, when the two differ ("Return Loss unit: dB"), with the
// shown text as its value and text; and every result panel read as a text that can be read,
// selected and copied, but not edited. Done once; any later call does nothing.
void installLabelAccessibility();

// Makes a label read as its accessible name alone, where its text after the name would say it
// twice: signs whose name says them in words (": 1" read as "Ratio to 1"), or a unit that the list
// it labels says as its own value. Its value and text stay the text it shows.
void readNameInPlaceOfText(QLabel& label);

// Tells a listening screen reader that an error panel now shows its message, or has gone blank.
// A reader speaks none of the panel's own changes, as the panel never has the focus, so the
// message comes as a notification (an object of the panel's that shows while the message
// does), which readers speak wherever the user is. Call it only while a reader listens
// (QAccessible::isActive()).
void announceErrorPanel(QLabel& panel);

}  // namespace sparvik
