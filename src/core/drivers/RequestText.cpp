/*
 * Keeps a request's text as a list of pieces, each flagged plain or secret. Concatenation appends
 * piece lists, text() joins them, and secretRanges() walks the same list adding up lengths to find
 * where each secret stands in text().
 */
#include "core/drivers/RequestText.h"

RequestText::RequestText(const QString& plain)
{
    // An empty text adds no piece, so it never shows up as a zero-length secret range.
    if (!plain.isEmpty()) {
        mPieces.append({plain, false});
    }
}

RequestText::RequestText(const char* plain) : RequestText(QString::fromUtf8(plain)) {}

RequestText RequestText::Secret(const QString& value)
{
    RequestText secret;
    if (!value.isEmpty()) {
        secret.mPieces.append({value, true});
    }
    return secret;
}

RequestText& RequestText::operator+=(const RequestText& other)
{
    mPieces.append(other.mPieces);
    return *this;
}

RequestText RequestText::encoded(QString (*encoder)(const QString&)) const
{
    RequestText result;
    for (const Piece& piece : mPieces) {
        // Each encoded piece keeps its flag, so a secret stays hidden after encoding.
        result.mPieces.append({encoder(piece.text), piece.secret});
    }
    return result;
}

QString RequestText::text() const
{
    QString joined;
    joined.reserve(size());
    for (const Piece& piece : mPieces) {
        joined += piece.text;
    }
    return joined;
}

qsizetype RequestText::size() const
{
    qsizetype total = 0;
    for (const Piece& piece : mPieces) {
        total += piece.text.size();
    }
    return total;
}

QList<bsHelper::SecretRange> RequestText::secretRanges() const
{
    QList<bsHelper::SecretRange> ranges;
    qsizetype at = 0;
    for (const Piece& piece : mPieces) {
        if (piece.secret && !piece.text.isEmpty()) {
            // Pieces "pw=", secret "abc" and "&" give the single range at 3, length 3.
            ranges.append({at, piece.text.size()});
        }
        at += piece.text.size();
    }
    return ranges;
}
