#pragma once
// The info window: a fixed German text about the JPG format and about how
// the tool is used. Closing it only hides it; a mouse press in the text
// hides it too.
#include <QWidget>

class QTextEdit;

namespace quendrix::ui {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* eltern = nullptr);

    QTextEdit* RichEdit1;

    void FormCreate() {}
    void RichEdit1MouseDown();

    // The 26 lines of the text.
    static QStringList Infotext();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace quendrix::ui
