#pragma once

#include <QAbstractButton>

namespace components {

// A two-position slider switch; both faces read "Abc", once in a small and once in a large
// font. Each click flips the position; the position is only the switch's own state.
class ToggleSlider : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSlider(const QString &name, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {80, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace components
