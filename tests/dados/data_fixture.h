// Shared set-up of the database tests: a scratch program folder (ZorvECF.ini and the
// database file land there), a scratch key file for the protected password, and scripted
// UI services that record every message. `NosDoisMotores<Fixture>` runs a fixture's tests
// on the encrypted file and again on a fresh database of the test cluster's server.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dados/dm1.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/servidor_postgres_teste.h"

namespace zorv::test {

class DataTest : public ::testing::Test {
  protected:
    DataTest() {
        if (const char* old = std::getenv("ZORVECF_KEY_FILE")) previousKey_ = old;
        setenv("ZORVECF_KEY_FILE", keys_.File("secret.key").c_str(), 1);
    }
    ~DataTest() override {
        if (previousKey_.empty())
            unsetenv("ZORVECF_KEY_FILE");
        else
            setenv("ZORVECF_KEY_FILE", previousKey_.c_str(), 1);
    }

    std::string DatabaseFile() const { return home_.File("Dados/ZorvECF.abs"); }
    std::string IniFile() const { return home_.File("ZorvECF.ini"); }

    ConfiguracaoDM1 Configuracao() const {
        ConfiguracaoDM1 configuracao;
        configuracao.FonteDados = DatabaseFile();
        configuracao.Ini = IniFile();
        configuracao.UsuarioAtual = "OPERADOR";
        return configuracao;
    }

    std::unique_ptr<TDM1> NewDM1() { return std::make_unique<TDM1>(ui_, Configuracao()); }

    // A fresh database on the test cluster, named as the server of ZorvECF.ini.
    void UsarServidor() {
        banco_ = std::make_unique<BancoServidorTeste>(ServidorPostgresTeste::DoPrograma());
        ConfigurarServidorNoIni(IniFile(), ServidorPostgresTeste::DoPrograma(), banco_->Nome());
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ScratchHome home_;
    ScratchDir keys_;
    ScriptedUIServices ui_;

    std::unique_ptr<BancoServidorTeste> banco_;  // set on the server engine

  private:
    std::string previousKey_;
};

enum class MotorTeste { Arquivo, Servidor };

inline void PrintTo(MotorTeste motor, std::ostream* os) {
    *os << (motor == MotorTeste::Arquivo ? "arquivo" : "servidor");
}

inline std::string NomeMotorTeste(const ::testing::TestParamInfo<MotorTeste>& info) {
    return info.param == MotorTeste::Arquivo ? "Arquivo" : "Servidor";
}

template <class Fixture>
class NosDoisMotores : public Fixture, public ::testing::WithParamInterface<MotorTeste> {
  protected:
    NosDoisMotores() {
        if (GetParam() == MotorTeste::Servidor) this->UsarServidor();
    }
    bool NoServidor() const { return GetParam() == MotorTeste::Servidor; }
};

#define ZORV_NOS_DOIS_MOTORES(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite,                                               \
                             ::testing::Values(MotorTeste::Arquivo, MotorTeste::Servidor), \
                             NomeMotorTeste)

}  // namespace zorv::test
