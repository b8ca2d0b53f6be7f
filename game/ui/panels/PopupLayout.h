#pragma once
#include <string>

namespace eng::ui {
class Widget;
}
class PanelConfirm;

// A popup "name" on the frame canvas: a dimmed backdrop over the whole canvas, a card with a
// title, a text, yes and no buttons and a close button; hidden until shown. Binds `panel`'s
// widgets to it.
void BuildPopup(eng::ui::Widget& canvas, const std::string& name, PanelConfirm& panel);
