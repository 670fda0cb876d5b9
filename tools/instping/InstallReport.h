// The install report: the query built from the client's settings files and
// the one HTTP GET that delivers it to the data host.
#pragma once

#include <string>

// Percent-escapes every byte but ASCII letters, digits and "-._~", so that a
// value holding "&", "#", "=", blanks or GBK bytes stays one query value.
std::string UrlEscape(const std::string& value);

// "sn=" + serial, then "&id=" and "&ha=" from "user.dat" and "&id=" from
// "user_http.dat" for each of the two files that exists in the folder. The
// folder is taken as the installer passes it, ending in its separator.
std::string BuildReportQuery(const std::string& serial, const std::string& folder);

// The data host: BETDESK_DATA_HOST when set, else the built-in default; always
// ending in "/".
std::string DataHost();

// GETs host + "data/updateins.asp?" + query; the answer is read and discarded.
// Throws ESocketError, ENetworkError or EHttpError.
void SendReport(const std::string& host, const std::string& query);
