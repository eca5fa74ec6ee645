#pragma once
// The program's one settings object: nine values under the program's registry key, read once at start and stored
// together by WriteSettings.

#include <QString>

class clsSettings
{
public:
    // Sets CountryCode to the locale's default, then reads the stored values.
    clsSettings();

    // The program's registry key under HKEY_CURRENT_USER; the gateways keep their subkeys below it.
    static QString MainKey();

    void ReadSettings();
    // The stored language setting (1 German, 2 English, the default), without reading the other values.
    static qint32 StoredLanguage();
    // True when every value under the program's key was stored; the autostart entry is written as well.
    bool WriteSettings();
    // WriteSettings for the windows: a value that was not stored throws error 75 with the catalogue's text for it.
    void Save();

    bool GotoSysTray() const { return mBolGotoSysTray; }
    void setGotoSysTray(bool value) { mBolGotoSysTray = value; }
    qint32 Interface() const { return mLngInterface; }
    void setInterface(qint32 value) { mLngInterface = value; }
    bool AutoStart() const { return mBolAutoStart; }
    void setAutoStart(bool value) { mBolAutoStart = value; }
    bool DoLog() const { return mBolDoLog; }
    void setDoLog(bool value) { mBolDoLog = value; }
    bool DoLogSMS() const { return mBolDoLogSMS; }
    void setDoLogSMS(bool value) { mBolDoLogSMS = value; }
    qint32 MouseButton() const { return mLngMouseButton; }
    void setMouseButton(qint32 value) { mLngMouseButton = value; }
    qint32 AddKey() const { return mLngAddKey; }
    void setAddKey(qint32 value) { mLngAddKey = value; }
    const QString& CountryCode() const { return mStrCountryCode; }
    void setCountryCode(const QString& value) { mStrCountryCode = value; }

private:
    bool WriteAutostartEntry() const;

    QString mStrKey;
    bool mBolGotoSysTray = false;
    qint32 mLngInterface = 0;
    bool mBolAutoStart = false;
    bool mBolDoLog = false;
    bool mBolDoLogSMS = false;
    qint32 mLngMouseButton = 2;
    qint32 mLngAddKey = 18;
    QString mStrCountryCode;
};
