#pragma once

// A pull reader over JSON text (UTF-8): every JSON text the program takes in is read
// through it, straight into records or into a value tree. It holds the one set of syntax
// rules (RFC 8259, stricter than QJsonDocument):
//   - no raw control characters in strings, only the escapes of the grammar, numbers as
//     the grammar writes them ("0." and ".5" are refused), literals in lower case;
//   - a name given twice in one object is refused, wherever the object sits;
//   - a number beyond a double's range (either way) is refused wherever it stands, also
//     where nobody reads it ("number out of range: …");
//   - at most 512 levels of nesting;
//   - one byte order mark is allowed before the text, and blanks around it.
// A text that breaks one fails with a DecodingError "not JSON (…)".

#include "api/DecodingError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

class JSONReader
{
public:
    explicit JSONReader(QByteArrayView text);

    // The names met in one object, to refuse a name given twice. Readers that match
    // names against a fixed list keep track of those themselves and call
    // repeatedName(); every other name goes through add().
    class Names
    {
    public:
        void add(JSONReader &r, QByteArrayView name);

    private:
        QVarLengthArray<QByteArray, 8> m_few;
        QSet<QByteArray> m_many;
    };

    // The kind of the next value (skipping blanks); a syntax error when there is none.
    QJsonValue::Type peek();

    // Each reads the next value, which must be of its kind (check with peek() first).
    QString readString();
    bool readBool();
    void readNull();
    // The number's text, checked against the JSON grammar and a double's range.
    QByteArrayView readNumberText();
    // A number's text as an error shows it (cut short when long).
    static QString numberText(QByteArrayView text);

    // Objects: beginObject(), then nextKey() until it answers false; after each key the
    // member's value must be read or skipped. The key is UTF-8 (a lone UTF-16 surrogate
    // escaped in it is kept as its three-byte form, so no two names read alike); it stays
    // valid until the next key. nextKey() does not look for repeated names: pass each name
    // to a Names of the object, or check it against a fixed list.
    void beginObject();
    bool nextKey(QByteArrayView &key);
    // The last key read, as text.
    QString keyText() const;
    [[noreturn]] void repeatedName() const;
    // Arrays: beginArray(), then nextElement() until it answers false.
    void beginArray();
    bool nextElement();

    // Skips one value of any kind, checking it as strictly as reading it would.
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
    static void checkNumberRange(QByteArrayView text);
    void enter();
    bool inText(QByteArrayView bytes) const { return bytes.data() >= m_begin && bytes.data() < m_end; }

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    int m_depth = 0;
    // Per nesting level: whether the next member or element is the first.
    bool m_first[513] = {};
    // The last key: its UTF-8 form (in the text, or in m_keyBuffer when it held escapes)
    // and, when it held escapes, its decoded text.
    QByteArrayView m_key;
    QByteArray m_keyBuffer;
    QString m_keyString;
    bool m_keyEscaped = false;
    bool m_keyAscii = true;
};
