#pragma once
// The striped tone swatch that stands where a picture is missing or loading:
// `ToneStripes { tone: "sage"; anchors.fill: parent }`. An unknown tone draws
// nothing.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ToneStripesItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToneStripes)
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY toneChanged)
public:
    explicit ToneStripesItem(QQuickItem *parent = nullptr);

    QString tone() const { return m_tone; }
    void setTone(const QString &tone);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void toneChanged();

private:
    QString m_tone;
};
