#pragma once
// String builder for the encoders and the drivers' longer texts: appends go into a buffer that grows in large
// steps and is kept for reuse after Clear, so a long text is not copied whole on every append.

#include <QString>

class clsStringConcat
{
public:
    clsStringConcat() = default;

    void Clear();
    void Concat(const QString& text);
    // Appends the text between double quotes; quotes inside it are not escaped.
    void QConcat(const QString& text);
    // Appends the text and CR LF.
    void LFConcat(const QString& text);

    qsizetype Length() const { return mStrBuffer.size(); }
    const QString& Value() const { return mStrBuffer; }

private:
    QString mStrBuffer;
};
