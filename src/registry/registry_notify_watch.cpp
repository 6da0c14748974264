#include "registry/registry_notify_watch.h"

#include "base/error.h"

#include <libpq-fe.h>

namespace kvf {

// Lower case and a quoted body: the server's back end reads the program's SQL
// as SQLite's dialect (catalog/pg_sql.h) and would quote capitalised words.
const char* const kRegistryNotifySql =
    "create or replace function \"OrderLstChanged\"() returns trigger language plpgsql as "
    "'begin perform pg_notify(TG_TABLE_SCHEMA || ''.OrderLst'', ''''); return null; end';"
    "create or replace trigger \"OrderLstChanged\" after insert or update or delete or truncate "
    "on \"OrderLst\" for each statement execute function \"OrderLstChanged\"()";

std::string RegistryChannel(const std::string& schema) {
    return schema + ".OrderLst";
}

namespace {

class NotifyRegistryChangeWatch : public RegistryChangeWatch {
public:
    NotifyRegistryChangeWatch(const std::string& url, const std::string& channel)
        : conn_(PQconnectdb(url.c_str())), channel_(channel) {
        // Listening before the view reads the table, so no later commit goes untold.
        if (PQstatus(conn_) != CONNECTION_OK || !listen() || !awaitResults()) {
            const std::string reason = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw KvfError("Не удалось подключиться к серверу базы данных для слежения за реестром: " +
                           reason);
        }
    }
    ~NotifyRegistryChangeWatch() override { PQfinish(conn_); }
    NotifyRegistryChangeWatch(const NotifyRegistryChangeWatch&) = delete;
    NotifyRegistryChangeWatch& operator=(const NotifyRegistryChangeWatch&) = delete;

    bool Changed() override {
        if (PQstatus(conn_) != CONNECTION_OK && !reconnect())
            return false;
        bool changed = missed_;
        missed_ = false;
        // Reads what the server has sent and nothing more: the socket never blocks.
        if (PQconsumeInput(conn_) == 0) {
            missed_ = true;
            return changed;
        }
        drainResults();
        for (PGnotify* n = PQnotifies(conn_); n != nullptr; n = PQnotifies(conn_)) {
            changed = true;
            PQfreemem(n);
        }
        return changed;
    }

private:
    bool listen() {
        char* quoted = PQescapeIdentifier(conn_, channel_.c_str(), channel_.size());
        if (quoted == nullptr)
            return false;
        const bool sent = PQsendQuery(conn_, ("LISTEN " + std::string(quoted)).c_str()) == 1;
        PQfreemem(quoted);
        return sent;
    }

    bool awaitResults() {
        bool ok = true;
        for (PGresult* result = PQgetResult(conn_); result != nullptr; result = PQgetResult(conn_)) {
            ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        return ok;
    }

    // Takes the results of a LISTEN sent again as they come.
    void drainResults() {
        while (PQisBusy(conn_) == 0) {
            PGresult* result = PQgetResult(conn_);
            if (result == nullptr)
                break;
            PQclear(result);
        }
    }

    // A lost connection is made again a step per call, never waiting; once
    // it is back the view re-reads, as changes may have gone untold meanwhile.
    bool reconnect() {
        if (!resetting_) {
            resetting_ = PQresetStart(conn_) == 1;
            return false;
        }
        switch (PQresetPoll(conn_)) {
        case PGRES_POLLING_OK:
            resetting_ = false;
            missed_ = listen();
            return missed_;
        case PGRES_POLLING_FAILED:
            resetting_ = false;
            return false;
        default:
            return false;
        }
    }

    PGconn* conn_;
    std::string channel_;
    bool resetting_ = false;
    bool missed_ = false;
};

} // namespace

std::unique_ptr<RegistryChangeWatch> ListenForRegistryChanges(const std::string& url,
                                                              const std::string& channel) {
    return std::make_unique<NotifyRegistryChangeWatch>(url, channel);
}

} // namespace kvf
