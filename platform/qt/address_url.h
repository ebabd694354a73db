#pragma once
// Qt side of the addresses the program builds: the fetches and the browser take them alike.

#include <QUrl>

#include <string>

// The program puts symbols into its addresses as they are, so a '#' belongs to a symbol and
// never starts a fragment: it goes as %23, as '^' and spaces go percent-encoded.
QUrl AddressUrl(const std::string& address);
