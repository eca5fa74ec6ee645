#pragma once
// The one run-time error type of the program: a number, the component that raised it, and a description.

#include <QString>
#include <exception>

class ProgramError : public std::exception
{
public:
    ProgramError(qint32 number, QString source, QString description)
        : mLngNumber(number), mStrSource(std::move(source)), mStrDescription(std::move(description)),
          mWhat(mStrDescription.toUtf8())
    {}

    qint32 Number() const { return mLngNumber; }
    const QString& Source() const { return mStrSource; }
    const QString& Description() const { return mStrDescription; }
    const char* what() const noexcept override { return mWhat.constData(); }

private:
    qint32 mLngNumber;
    QString mStrSource;
    QString mStrDescription;
    QByteArray mWhat;
};

// The description of the error being handled; call only inside a catch block.
inline QString CurrentErrorDescription()
{
    try {
        throw;
    } catch (const ProgramError& error) {
        return error.Description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Error numbers the program raises itself.
namespace ErrorNumber {
constexpr qint32 InvalidArgument = 5;
constexpr qint32 FileNotFound = 53;
constexpr qint32 LibraryNotFound = 48;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 PathFileAccess = 75;
constexpr qint32 EntryPointNotFound = 453;
constexpr qint32 InvalidClassString = 711;
} // namespace ErrorNumber
