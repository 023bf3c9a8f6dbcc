#pragma once
// The picked-numbers window: one row of balls per completed pick. A double
// click on the grid copies every row to the clipboard.
#include <QWidget>

#include <QString>

class TballGrid;
class TLocaliser;

class TfrmPicked : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPicked(QWidget *Owner = nullptr);
    ~TfrmPicked() override;

    static constexpr int DesignWidth = 544;
    static constexpr int DesignHeight = 172;

    TballGrid *ballGrid1 = nullptr;
    TLocaliser *Localiser1 = nullptr;

    // Written only: switches the grid between plain and rendered balls.
    void SetRendered(bool Value);

    // The text a double click puts on the clipboard: the heading, an empty
    // line, then one line per grid row with its cells joined by ",".
    QString PickedText() const;
    // Copies PickedText to the clipboard and tells the user so.
    void ballGrid1DblClick(TballGrid *Sender);
};
