// The application's style with one start-up cost taken out: the menu bar's extension button
// (shown only when the menu does not fit) gets its icon when it is first drawn, not when the
// menu bar is made. Made at once, the style's icon files make Qt load and ask every image
// plugin what they are. Everything else is the platform's own style.
#pragma once

#include <QProxyStyle>

namespace sparvik {

class DeferredIconStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace sparvik
