/*
 * Turns the libcurl code of a failed FTP step into a message telling the user what went wrong and
 * what to change. Cases that share one remedy share one branch. Only the resolve and connect
 * messages quote the account's host, and only the connect message quotes its port. No message
 * quotes the user name or the password. Codes not listed get the general exchange text.
 */
#include "exports/ftp_failure.h"

namespace kvf {

namespace {

// Appended after the first sentence in the timeout, secure-connection, broken-connection and
// default cases, so those messages differ only in what went wrong.
const char* const kCheckSettings = "Проверьте настройку FTP и подключение к сети и повторите отправку.";

} // namespace

std::string FtpFailureText(CURLcode code, const FtpAccount& account) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Сервер FTP \"" + account.Host +
               "\" не найден. Проверьте имя сервера в настройке FTP и подключение к сети.";
    case CURLE_COULDNT_CONNECT:
        return "Не удается подключиться к серверу FTP \"" + account.Host + "\" (порт " +
               std::to_string(account.Port) +
               "). Проверьте имя сервера и порт в настройке FTP и подключение к сети.";
    case CURLE_LOGIN_DENIED:
        return "Сервер FTP не принял учетную запись или пароль. Проверьте их в настройке FTP.";
    case CURLE_OPERATION_TIMEDOUT:
        return std::string("Сервер FTP не ответил вовремя. ") + kCheckSettings;
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return "Сервер FTP не принял файл. Проверьте, что учетной записи из настройки FTP разрешена запись в "
               "удаленный каталог.";
    case CURLE_REMOTE_DISK_FULL:
        return "На сервере FTP нет места для файла. Сообщите об этом поставщику и повторите отправку позже.";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
        return std::string("Не удается установить защищенное соединение с сервером FTP. ") + kCheckSettings;
    case CURLE_OUT_OF_MEMORY:
        return "Недостаточно памяти для отправки файла. Закройте другие программы и повторите отправку.";
    // Each failure that breaks or garbles the exchange after the connection is made gets the same
    // advice.
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_COULDNT_SET_TYPE:
        return std::string("Соединение с сервером FTP прервано. ") + kCheckSettings;
    // Any code not listed above gets the general exchange message.
    default:
        return std::string("Ошибка обмена с сервером FTP. ") + kCheckSettings;
    }
}

} // namespace kvf
