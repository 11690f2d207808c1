#include "arranque/arranque.h"

#include "arranque/capturas.h"
#include "core/inicia_sistema.h"
#include "db/databases.h"
#include "lookup/lib_cls_cons3.h"
#include "main_window/frm_korvane01.h"
#include "main_window/reportes.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/prompter.h"
#include "platform/utillib/error_box.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/files.h"
#include "sender/frm_status.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace arranque {

namespace {

void Uso() {
    std::fprintf(stderr,
                 "uso: korvane \"@Server=<servidor>;@DbName=<base>;@Usuario=<usuario>;@Password=<clave>\"\n"
                 "     korvane --demo <carpeta> [--capturas <carpeta>]\n");
}

// The demo databases in the folder, each made only when no file of its name (in any letters, as the
// provider opens it) is there: such a file is the operator's (what was sent and received into it)
// and is never replaced. A refusal is written to the standard error output and, `enCaja`, shown.
bool CreaDemo(const QString& carpeta, bool enCaja) {
    try {
        db::CreateMissingDemo(carpeta);
        return true;
    } catch (const vb::Error& e) {
        const QString texto = QStringLiteral("no se pudieron preparar las bases de demostración en %1: %2").arg(carpeta, e.description());
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        if (enCaja) ui::MsgBox(texto, ui::vbCritical);
        return false;
    }
}

// A new folder of the picture run's own inside the pictures' folder, both through what was opened:
// the pictures' folder once, then the new one (vb::MakeNewFolder: never the demo folder nor any
// folder that was there before), made the current folder through its descriptor.
bool CreaCarpetaDeCapturas(Inicio& inicio) {
    if (!QDir().mkpath(inicio.capturas)) return false;
    inicio.capturasAbierta = std::make_shared<const vb::Descriptor>(
        ::open(QFile::encodeName(inicio.capturas).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!*inicio.capturasAbierta) return false;
    QByteArray nombre;
    auto propia = std::make_shared<const vb::Descriptor>(vb::MakeNewFolder(inicio.capturasAbierta->get(), "korvane-capturas-", nombre));
    if (!*propia) return false;
    inicio.carpetaCapturas = QDir(inicio.capturas).filePath(QFile::decodeName(nombre));
    inicio.carpetaCapturasAbierta = std::move(propia);
    return ::fchdir(inicio.carpetaCapturasAbierta->get()) == 0;
}

// The picture run's own folder emptied through what was opened when it was made, the current folder
// moved out of it first, then its name in the pictures' folder removed while it names that folder
// (vb::RemoveMadeFolder); nothing else is touched.
void QuitaCarpetaDeCapturas(const Inicio& inicio) {
    if (!inicio.carpetaCapturasAbierta) return;
    const int capturas = inicio.capturasAbierta->get();
    if (::fchdir(capturas) != 0) QDir::setCurrent(QDir::rootPath());
    const QByteArray nombre = QFile::encodeName(QFileInfo(inicio.carpetaCapturas).fileName());
    if (!vb::RemoveMadeFolder(capturas, nombre.constData(), inicio.carpetaCapturasAbierta->get()))
        std::fprintf(stderr, "no se pudo vaciar la carpeta %s\n", qPrintable(inicio.carpetaCapturas));
}

QString ParametrosDemo(const QString& servidor) {
    return QStringLiteral("@Server=") + servidor + QStringLiteral(";@DbName=") + db::kHeadOfficeName +
           QStringLiteral(";@Usuario=sa;@Password=");
}

}  // namespace

std::optional<Inicio> LeeLinea(const QStringList& argumentos) {
    Inicio inicio;
    if (argumentos.isEmpty() || argumentos[0] != QStringLiteral("--demo")) {
        inicio.parametros = argumentos.join(u' ');
        return inicio;
    }
    const bool conCapturas = argumentos.size() == 4 && argumentos[2] == QStringLiteral("--capturas");
    if ((argumentos.size() != 2 && !conCapturas) || argumentos[1].isEmpty() ||
        (conCapturas && argumentos[3].isEmpty())) {
        Uso();
        return std::nullopt;
    }
    inicio.demo = QFileInfo(argumentos[1]).absoluteFilePath();
    if (conCapturas) inicio.capturas = QFileInfo(argumentos[3]).absoluteFilePath();
    return inicio;
}

void Instala(ui::Prompter& cajas) {
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    ui::GuardedApplication::SetTreatment(utillib::AvisaErrorSinTratar);
    vb::SetDoEventsHook([] { QCoreApplication::processEvents(); });
    ui::SetPrompter(&cajas);
    lookup::InstallLookupBuilder();
    main_window::InstalaImpresoraReportes();
}

bool PreparaDemo(Inicio& inicio) {
    if (inicio.demo.isEmpty()) return true;
    if (!CreaDemo(inicio.demo, inicio.capturas.isEmpty())) return false;
    QString servidor = inicio.demo;
    if (!inicio.capturas.isEmpty()) {
        if (!CreaCarpetaDeCapturas(inicio)) {
            std::fprintf(stderr, "no se pudo crear una carpeta nueva en %s\n", qPrintable(inicio.capturas));
            QuitaCarpetaDeCapturas(inicio);
            return false;
        }
        // The run's saved fields, its receive log, XKERR.LOG and consultas.qvd stay in its own
        // folder, apart from the operator's. The send of the pictures writes into a copy of the demo
        // databases, "./demo", so that no picture shows where that folder happens to be.
        qputenv("TEMP", ".");
        vb::SetAppPath(QStringLiteral("."));
        servidor = QStringLiteral("./demo");
        if (!CreaDemo(servidor, false)) {
            QuitaCarpetaDeCapturas(inicio);
            return false;
        }
    }
    inicio.parametros = ParametrosDemo(servidor);
    inicio.servidorInterfases = servidor;
    return true;
}

std::unique_ptr<main_window::FrmKorvane01> AbreVentana(const Inicio& inicio) {
    core::SetLineaComando(inicio.parametros);
    auto ventana = std::make_unique<main_window::FrmKorvane01>();
    // The demo folder's own interface file, named as the window names its database by default.
    if (inicio.servidorInterfases) ventana->FijaInterfases(*inicio.servidorInterfases, db::kInterfaceName.toUpper());
    if (!ventana->Form_Load()) {
        QuitaCarpetaDeCapturas(inicio);
        return nullptr;
    }
    return ventana;
}

int Ejecuta(const Inicio& inicio, main_window::FrmKorvane01& ventana) {
    int rc = 0;
    if (!inicio.capturas.isEmpty()) {
        rc = Capturas(ventana, {inicio.capturas, inicio.capturasAbierta->get(), inicio.carpetaCapturasAbierta->get()});
        main_window::FrmKorvane01::SetFinPrograma([] {});
        ventana.hide();
        QuitaCarpetaDeCapturas(inicio);
    } else {
        ventana.show();
        rc = QApplication::exec();
    }
    sender::DestroyFrmStatus();
    return rc;
}

}  // namespace arranque
