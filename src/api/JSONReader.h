#pragma once

// A pull reader over JSON text (UTF-8): whole answers decode straight into records from
// it, without building a QJsonDocument first. It checks the syntax as strictly as
// QJsonDocument does and reports a syntax error as a DecodingError "not JSON (…)".

#include "api/DecodingError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

class JSONReader
{
public:
    explicit JSONReader(QByteArrayView text);

    // The kind of the next value (skipping blanks); a syntax error when there is none.
    QJsonValue::Type peek();

    // Each reads the next value, which must be of its kind (check with peek() first).
    QString readString();
    bool readBool();
    void readNull();
    // The number's text, checked against the JSON grammar.
    QByteArrayView readNumberText();

    // Objects: beginObject(), then nextKey() until it answers false; after each key the
    // member's value must be read or skipped.
    void beginObject();
    bool nextKey(QByteArrayView &key);
    // Arrays: beginArray(), then nextElement() until it answers false.
    void beginArray();
    bool nextElement();

    // Skips one value of any kind, checking its syntax.
    void skipValue();
    // Skips one value and gives its text.
    QByteArrayView rawValue();

    // Only blanks may follow.
    void expectEnd();

    [[noreturn]] void syntaxError(const char *what) const;

private:
    void skipBlanks();
    void expect(char c, const char *what);
    void expectLiteral(const char *literal, qsizetype length);
    // Scans a string at pos (at its opening quote); gives its raw body and whether it
    // holds escapes, leaving pos after the closing quote.
    QByteArrayView scanString(bool &escaped, bool &ascii);
    QString decodeEscaped(QByteArrayView body) const;
    QString checkUtf8(QByteArrayView body) const;
    void enter();

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    int m_depth = 0;
    // Per nesting level: whether the next member or element is the first.
    bool m_first[513] = {};
    QByteArray m_keyBuffer; // an escaped key, decoded
};
