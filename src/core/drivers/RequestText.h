#pragma once
// The text of a request being put together, remembering where each secret value went, so that the trace can hide
// exactly those places and nothing else (a password "1234" must not hide digits of a phone number).

#include "core/transport/SecretMask.h"

#include <QList>
#include <QString>

class RequestText
{
public:
    RequestText() = default;
    // Plain text: shown in the trace as it is.
    RequestText(const QString& plain);
    RequestText(const char* plain);

    // A value that never reaches a log: the trace shows "*****" where it stands.
    static RequestText Secret(const QString& value);

    RequestText& operator+=(const RequestText& other);
    friend RequestText operator+(RequestText left, const RequestText& right) { return left += right; }

    // Every piece passed through an encoder that works character by character (UrlEncode, CharRefEncode), so a
    // secret's span covers its encoded form.
    RequestText encoded(QString (*encoder)(const QString&)) const;

    QString text() const;
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Where the secret values stand in text().
    QList<bsHelper::SecretRange> secretRanges() const;

private:
    struct Piece
    {
        QString text;
        bool secret = false;
    };
    QList<Piece> mPieces;
};
