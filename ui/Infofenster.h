// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The info window: a fixed text about the JPG format and about how the tool
// is used, read-only. Closing it (its close box or Esc) only
// hides it.
#include <QWidget>

class QTextEdit;

namespace quendrix::ui {

class Infofenster : public QWidget {
    Q_OBJECT
public:
    explicit Infofenster(QWidget* eltern = nullptr);

    QTextEdit* Textfeld;


    // The lines of the text.
    static QStringList Infotext();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The text's font: the window font, narrowed until the lines broken by
    // hand fit the text area of a window this wide, so none of them breaks
    // a second time.
    QFont Infoschrift(int fensterbreite) const;
};

}  // namespace quendrix::ui
