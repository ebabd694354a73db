/*
 * Builds a tolerant QUrl from an address, with each '#' escaped first.
 */
#include "platform/qt/address_url.h"

QUrl AddressUrl(const std::string& address) {
    QString text = QString::fromStdString(address);
    text.replace(QLatin1Char('#'), QLatin1String("%23"));
    return QUrl(text, QUrl::TolerantMode);
}
