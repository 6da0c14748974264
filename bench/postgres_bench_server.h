#pragma once
// A PostgreSQL server of a benchmark's own, started and stopped with the
// tests' script (tests/support/postgres_server.sh); `Url` is empty when no
// server could be started (its programs are missing), and the case is skipped.

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace kvf {

class PostgresBenchServer {
public:
    // `stateFile`: where the script keeps how the server is reached.
    explicit PostgresBenchServer(std::string stateFile) : state_(std::move(stateFile)) {
        if (std::system((script() + " start " + state_).c_str()) != 0)
            return;
        std::ifstream in(state_);
        std::map<std::string, std::string> values;
        for (std::string line; std::getline(in, line);)
            if (const auto eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        if (values["port"].empty())
            return;
        url_ = "postgresql://" + values["user"] + "@/" + values["database"] + "?host=" + values["folder"] +
               "&port=" + values["port"];
    }
    ~PostgresBenchServer() { std::system((script() + " stop " + state_).c_str()); }
    PostgresBenchServer(const PostgresBenchServer&) = delete;
    PostgresBenchServer& operator=(const PostgresBenchServer&) = delete;

    const std::string& Url() const { return url_; }

private:
    static std::string script() { return "bash " KVF_SOURCE_DIR "/tests/support/postgres_server.sh"; }

    std::string state_;
    std::string url_;
};

} // namespace kvf
