// Shared set-up of the database tests: a scratch program folder (ZorvECF.ini and the
// database file land there), a scratch key file for the protected password, and scripted
// UI services that record every message.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/dm1.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"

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
        configuracao.ArquivoIni = IniFile();
        configuracao.UsuarioAtual = "OPERADOR";
        return configuracao;
    }

    std::unique_ptr<TDM1> NewDM1() { return std::make_unique<TDM1>(Configuracao()); }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ScratchHome home_;
    ScratchDir keys_;
    ScriptedUIServices ui_;

  private:
    std::string previousKey_;
};

}  // namespace zorv::test
