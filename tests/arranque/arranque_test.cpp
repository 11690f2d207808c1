// The program's start as main() runs it: the command line read, what it installs, the window loaded
// on a parameter text or on a demo folder, and what the operator then sees and sends.
#include "arranque/arranque.h"

#include "core/consultas_iface.h"
#include "core/inicia_sistema.h"
#include "core/mod_global.h"
#include "data/db_dll.h"
#include "db/databases.h"
#include "lookup/lib_cls_cons3.h"
#include "main_window/frm_korvane01.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/prompter.h"
#include "platform/ui/status_bar.h"
#include "platform/utillib/motor_reportes.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/on_error.h"
#include "sender/frm_status.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// DemoAparte's child: a demo start as KORV_ARRANQUE_DEMO asks ("<folder>|<size its files may reach,
// 0: any>|<user it starts as, when run as root>"); 0 when the demo was prepared, 3 when refused in a
// box.
TEST(ArranqueHijo, PreparaLaDemo) {
    const QStringList pide = qEnvironmentVariable("KORV_ARRANQUE_DEMO").split(u'|');
    if (pide.size() != 3) GTEST_SKIP() << "run by ArranqueTest in a process of its own";
    const rlimit limite{pide[1].toULongLong(), pide[1].toULongLong()}, sinVolcado{0, 0};
    if ((::getuid() == 0 && (::setgid(pide[2].toUInt()) != 0 || ::setuid(pide[2].toUInt()) != 0)) ||
        (limite.rlim_cur > 0 && (::setrlimit(RLIMIT_FSIZE, &limite) != 0 || ::setrlimit(RLIMIT_CORE, &sinVolcado) != 0)))
        ::_exit(4);
    std::optional<arranque::Inicio> inicio = arranque::LeeLinea({QStringLiteral("--demo"), pide[0]});
    ui::ScriptedPrompter caja;
    caja.answer(vb::kOk, QStringLiteral("no se pudieron preparar las bases de demostración en ") + pide[0]);
    const bool preparada = inicio && arranque::PreparaDemo(*inicio);
    std::fflush(stderr);
    ::_exit(preparada ? 0 : caja.exhausted() ? 3 : 5);
}

class ArranqueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reinicia();
        vb::SetAppPath(tmp.file(QStringLiteral("programa")));
        QDir().mkpath(vb::App().path);
        temporal = tmp.file(QStringLiteral("temporal"));
        QDir().mkpath(temporal);
        QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        antesTemp = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(temporal));
        main_window::FrmKorvane01::SetFinPrograma([] {});
        actual = QDir::currentPath();
    }
    void TearDown() override {
        ventana.reset();
        Reinicia();
        main_window::FrmKorvane01::SetFinPrograma(nullptr);
        ui::GuardedApplication::SetTreatment(nullptr);
        utillib::MotorReportes::SetRenderer(nullptr);
        vb::SetDoEventsHook(nullptr);
        core::SetLineaComando(QString());
        antesTemp.isNull() ? qunsetenv("TEMP") : qputenv("TEMP", antesTemp);
        QDir::setCurrent(actual);   // a picture run moves it
    }
    // What one run of the program leaves behind is gone, as when the program ends.
    static void Reinicia() {
        sender::DestroyFrmStatus();
        data::ResetGlobalInstances();
        core::ReiniciaEstado();
        core::ResetConsultas();
    }
    // The program started with these arguments, as main() starts it, up to its window loaded.
    void Arranca(const QStringList& argumentos) {
        inicio = arranque::LeeLinea(argumentos);
        ASSERT_TRUE(inicio);
        arranque::Instala(cajas);
        ASSERT_TRUE(arranque::PreparaDemo(*inicio));
        ventana = arranque::AbreVentana(*inicio);
        ASSERT_TRUE(ventana);
    }
    // Salir, and the program's end.
    void Sale() {
        ventana->CmdCerrar_Click();
        ventana.reset();
        Reinicia();
    }
    // Every file of a folder (hidden ones left out), by its name in the folder, with its content's
    // hash: what a start elsewhere must leave as it is, and what a fresh demo holds.
    static QStringList Huella(const QString& carpeta) {
        QStringList r;
        for (QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("no se lee ") + f.fileName()};
            r << QDir(carpeta).relativeFilePath(f.fileName()) + u' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        r.sort();
        return r;
    }
    static long Filas(const QString& carpeta, const QString& base, const QString& tabla) {
        const ado::ConnectionPtr cn = ado::Connection::Create();
        cn->Open(db::ConnectionText(carpeta, base));
        const long n = testsupport::Count(cn, tabla);
        cn->Close();
        return n;
    }

    // ArranqueHijo's demo start: its exit code, -1 when it was killed; its error output in `salida`.
    static int DemoAparte(const QString& carpeta, qint64 limite, uid_t usuario, QString* salida = nullptr) {
        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORV_ARRANQUE_DEMO"), QStringLiteral("%1|%2|%3").arg(carpeta).arg(limite).arg(usuario));
        hijo.setProcessEnvironment(env);
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ArranqueHijo.*")});
        EXPECT_TRUE(hijo.waitForFinished(120000));
        if (salida) *salida = QString::fromLocal8Bit(hijo.readAllStandardError());
        return hijo.exitStatus() == QProcess::CrashExit ? -1 : hijo.exitCode();
    }

    testsupport::TempFolder tmp;
    QString temporal;
    QByteArray antesTemp;
    QString actual;
    ui::ScriptedPrompter cajas;   // a box no test expects fails the test
    std::optional<arranque::Inicio> inicio;   // the last start's
    std::unique_ptr<main_window::FrmKorvane01> ventana;
};

TEST_F(ArranqueTest, CommandLines) {
    const auto lee = [](QStringList a) { return arranque::LeeLinea(a); };
    EXPECT_EQ(lee({QStringLiteral("@Server=S;@DbName=B")})->parametros, QStringLiteral("@Server=S;@DbName=B"));
    EXPECT_EQ(lee({QStringLiteral("@Server=S;"), QStringLiteral("@DbName=B")})->parametros,
              QStringLiteral("@Server=S; @DbName=B"));   // a text the shell split
    EXPECT_TRUE(lee({})->parametros.isEmpty());
    const auto demo = lee({QStringLiteral("--demo"), QStringLiteral("d"), QStringLiteral("--capturas"), QStringLiteral("c")});
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->demo, QDir::current().absoluteFilePath(QStringLiteral("d")));
    EXPECT_EQ(demo->capturas, QDir::current().absoluteFilePath(QStringLiteral("c")));
    // Malformed: the usage is written and the program does not start.
    for (const QStringList& mal : {QStringList{QStringLiteral("--demo")}, QStringList{QStringLiteral("--demo"), QString()},
                                   QStringList{QStringLiteral("--demo"), QStringLiteral("d"), QStringLiteral("x")},
                                   QStringList{QStringLiteral("--demo"), QStringLiteral("d"), QStringLiteral("--capturas")}})
        EXPECT_FALSE(lee(mal)) << qPrintable(mal.join(u' '));
}

// What main() installs: an error that leaves an event handler is shown and logged and the program
// goes on; the waits' event pump lets the window's events through; the lookups are the program's.
TEST_F(ArranqueTest, WhatTheProgramInstallsBeforeItsWindow) {
    arranque::Instala(cajas);
    EXPECT_EQ(&ui::CurrentPrompter(), &cajas);
    EXPECT_NE(dynamic_cast<lookup::Lib_ClsCons3*>(&core::gConsultas()), nullptr);

    bool entregado = false;
    QTimer::singleShot(0, [&] { entregado = true; });
    vb::DoEvents();   // what a wait for another station runs between its slices
    EXPECT_TRUE(entregado);

    cajas.answer(vb::kOk, QStringLiteral("Ha ocurrido el Siguiente Error (91)"));
    QEventLoop bucle;
    QTimer::singleShot(0, [] { vb::Raise(vb::kErrObjectNotSet); });
    QTimer::singleShot(0, [&] { bucle.quit(); });
    bucle.exec();
    EXPECT_TRUE(cajas.exhausted());
    QFile log(QDir(vb::App().path).filePath(QStringLiteral("XKERR.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Ha ocurrido el Siguiente Error (91)"));
}

// The parameter text as the README writes it, its last item without ";": the till given is the
// station's, shown in the status bar and added to the head office's tills.
TEST_F(ArranqueTest, TheLastItemOfTheParameterTextIsTaken) {
    const QString bases = tmp.file(QStringLiteral("bases"));
    std::optional<arranque::Inicio> demo = arranque::LeeLinea({QStringLiteral("--demo"), bases});
    ASSERT_TRUE(demo && arranque::PreparaDemo(*demo));
    ASSERT_NO_FATAL_FAILURE(Arranca(
        {QStringLiteral("@Server=%1;@DbName=VOLMA;@Usuario=sa;@Password=;@UsuarioLogeado=ana;@Caja=7").arg(bases)}));
    EXPECT_EQ(core::gCaja, QStringLiteral("7"));
    EXPECT_EQ(ventana->sbStatusBar->Text(QStringLiteral("CAJA")), QStringLiteral("7 CAJA 7"));
    EXPECT_EQ(testsupport::Scalar(data::gDBPrincipal().gCnn(),
                                  QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE DESCRIPCION = 'CAJA 7'"))
                  .toLong(),
              1);
}

// Two demo folders, one after the other, by one user: each start works on its own folder's files,
// whatever the one before saved in the window's fields.
TEST_F(ArranqueTest, EachDemoFolderSendsIntoItsOwnFiles) {
    const QString a = tmp.file(QStringLiteral("A"));
    const QString b = tmp.file(QStringLiteral("B"));
    ASSERT_NO_FATAL_FAILURE(Arranca({QStringLiteral("--demo"), a}));
    EXPECT_EQ(ventana->TxtServer->text(), a);
    ventana->lblRuta->setText(QStringLiteral("OTRA_BASE"));
    Sale();   // the fields are saved, A's server and another database among them
    const QStringList huellaA = Huella(a);

    ASSERT_NO_FATAL_FAILURE(Arranca({QStringLiteral("--demo"), b}));
    const long transmisiones = Filas(b, QStringLiteral("VOLMA"), QStringLiteral("MV_NOVEDADESPRECIOS"));
    EXPECT_EQ(ventana->TxtServer->text(), b);
    EXPECT_EQ(ventana->lblRuta->text(), QStringLiteral("KORVANE_INTERFASES"));
    cajas.answer(vb::kYes, QStringLiteral("seguro de continuar"));
    cajas.answer(vb::kOk, QStringLiteral("Proceso Finalizado"));
    ventana->CmdEnviar_Click();
    EXPECT_TRUE(cajas.exhausted());
    Sale();

    EXPECT_GT(Filas(b, QStringLiteral("KORVANE_INTERFASES"), QStringLiteral("IMPONOVARTI")), 0);
    EXPECT_EQ(Filas(b, QStringLiteral("VOLMA"), QStringLiteral("MV_NOVEDADESPRECIOS")), transmisiones + 1);
    EXPECT_EQ(Huella(a), huellaA);
    EXPECT_EQ(Filas(a, QStringLiteral("KORVANE_INTERFASES"), QStringLiteral("IMPONOVARTI")), 0);

    // B's head office deleted and its interface file named in other letters: the next start makes
    // the head office alone and keeps that interface file, with the send it holds, as the only one.
    ASSERT_TRUE(QFile::remove(b + QStringLiteral("/VOLMA.sqlite")) &&
                QFile::rename(b + QStringLiteral("/korvane_interfases.sqlite"), b + QStringLiteral("/Korvane_Interfases.sqlite")));
    ASSERT_NO_FATAL_FAILURE(Arranca({QStringLiteral("--demo"), b}));
    Sale();
    EXPECT_EQ(db::DatabaseFiles(b, db::kInterfaceName), QStringList{QStringLiteral("Korvane_Interfases.sqlite")});
    EXPECT_GT(Filas(b, QStringLiteral("KORVANE_INTERFASES"), QStringLiteral("IMPONOVARTI")), 0);
}

// A first demo start killed while it makes the head office (a file of it may not pass 64 KiB), and
// one killed while it makes the interface file, leave no part of a file under the demo files'
// names: the next start makes what is missing, byte for byte a fresh demo's. As an ordinary user, a
// demo folder that can be entered but not listed (0300) is refused, naming it, in a box, and its
// head office keeps what was written into it; nothing is made in a folder anyone may write.
TEST_F(ArranqueTest, ADemoStartThatCannotFinishLosesNothing) {
    const QString fresca = tmp.file(QStringLiteral("fresca")), k = tmp.file(QStringLiteral("K"));
    db::CreateMissingDemo(fresca);
    EXPECT_EQ(DemoAparte(k, 65536, ::getuid()), -1);
    db::CreateMissingDemo(k);
    EXPECT_EQ(Huella(k), Huella(fresca));
    ASSERT_TRUE(QFile::remove(k + QStringLiteral("/korvane_interfases.sqlite")));   // killed making the interface file
    EXPECT_EQ(DemoAparte(k, 16384, ::getuid()), -1);
    db::CreateMissingDemo(k);
    EXPECT_EQ(Huella(k), Huella(fresca));

    const QString d = tmp.file(QStringLiteral("D"));
    const QByteArray ruta = QFile::encodeName(d);
    db::CreateMissingDemo(d);
    db::RunScript(d, db::kHeadOfficeName, QStringLiteral("CREATE TABLE GUARDADA (N int)\nGO\n"));
    const uid_t nadie = ::getuid() == 0 ? 65534 : ::getuid();   // root lists any folder: the child is another user
    ASSERT_TRUE(::chmod(QFile::encodeName(tmp.path()).constData(), 0711) == 0 && ::chown(ruta.constData(), nadie, nadie) == 0 &&
                ::chmod(ruta.constData(), 0300) == 0);
    QString salida;
    EXPECT_EQ(DemoAparte(d, 0, nadie, &salida), 3);
    EXPECT_TRUE(salida.contains(QStringLiteral("Cannot list the folder ") + d)) << salida.toStdString();
    ASSERT_EQ(::chmod(ruta.constData(), 0700), 0);
    EXPECT_EQ(Filas(d, db::kHeadOfficeName, QStringLiteral("GUARDADA")), 0);   // the table is there
    ASSERT_TRUE(QDir().mkpath(k + QStringLiteral("/abierta")) && ::chmod(QFile::encodeName(k + QStringLiteral("/abierta")).constData(), 0777) == 0);
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { db::CreateMissingDemo(k + QStringLiteral("/abierta")); }), 75);
}

// A picture run whose pictures' folder holds the demo folder (`--demo P/demo --capturas P`) works
// on a copy of its own and leaves the demo and program folders as they were. Its own
// folder, which another user of P swaps for a link to the demo folder while the run works, is
// emptied through what was opened: the demo folder keeps its files.
TEST_F(ArranqueTest, APictureRunTouchesOnlyItsOwnFolder) {
    const QString p = tmp.file(QStringLiteral("P")), demo = p + QStringLiteral("/demo"), movida = p + QStringLiteral("/movida");
    std::optional<arranque::Inicio> antes = arranque::LeeLinea({QStringLiteral("--demo"), demo});
    ASSERT_TRUE(antes && arranque::PreparaDemo(*antes));
    const QStringList huella = Huella(demo);
    // Links under pictures' names, to files of the demo folder; the caller's own current folder.
    for (const QString& nombre : {QStringLiteral("main-window.png"), QStringLiteral("progress-50.png")})
        ASSERT_TRUE(QFile::link(demo + QStringLiteral("/VOLMA.sqlite"), p + u'/' + nombre));
    const QString programa = vb::App().path, llamador = tmp.file(QStringLiteral("llamador"));
    ASSERT_TRUE(QDir().mkpath(llamador) && QDir::setCurrent(llamador));
    ASSERT_NO_FATAL_FAILURE(Arranca({QStringLiteral("--demo"), demo, QStringLiteral("--capturas"), p}));
    ASSERT_TRUE(QFile::rename(inicio->carpetaCapturas, movida) && QFile::link(demo, inicio->carpetaCapturas));
    EXPECT_EQ(arranque::Ejecuta(*inicio, *ventana), 0);
    EXPECT_EQ(Huella(demo), huella);
    EXPECT_FALSE(QFileInfo(p + QStringLiteral("/main-window.png")).isSymLink());
    EXPECT_TRUE(QDir(movida).isEmpty());
    for (const QString& vacia : {programa, llamador})
        EXPECT_TRUE(QDir(vacia).isEmpty()) << qPrintable(QDir(vacia).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' '));
}

// A folder others may write, sticky or not, that holds the user's own demo files starts, and a sticky
// one gets its missing files made. A link there (to the user's head office elsewhere), or another
// user's file, is refused in a box that names it, before anything opens it; so is a link in a folder
// another user owns.
TEST_F(ArranqueTest, ASharedDemoFolderTakesOnlyTheUsersOwnFiles) {
    const QString s = tmp.file(QStringLiteral("S")), volma = s + QStringLiteral("/VOLMA.sqlite"), otra = tmp.file(QStringLiteral("otra"));
    const QByteArray ruta = QFile::encodeName(s);
    for (const mode_t modo : {01777, 0777}) {   // made in the sticky folder, then taken in both
        ASSERT_TRUE(QDir().mkpath(s) && ::chmod(ruta.constData(), modo) == 0);
        ASSERT_NO_FATAL_FAILURE(Arranca({QStringLiteral("--demo"), s}));
        Sale();
    }
    ASSERT_TRUE(::chmod(ruta.constData(), 01777) == 0 && QFile::rename(volma, otra) && QFile::link(otra, volma));
    const auto rechaza = [&](const QString& motivo) {
        std::optional<arranque::Inicio> demo = arranque::LeeLinea({QStringLiteral("--demo"), s});
        cajas.answer(vb::kOk, volma + motivo);
        EXPECT_FALSE(arranque::PreparaDemo(*demo));
        EXPECT_TRUE(cajas.exhausted());
    };
    rechaza(QStringLiteral(" is a link"));
    if (::getuid() != 0) return;   // only root gives a folder or a file to another user
    ASSERT_TRUE(::chown(ruta.constData(), 65534, 65534) == 0 && ::chmod(ruta.constData(), 0755) == 0);
    rechaza(QStringLiteral(" is a link"));   // a folder of another user's that only they may write
    ASSERT_TRUE(QFile::remove(volma) && QFile::rename(otra, volma) && ::chown(QFile::encodeName(volma).constData(), 65534, 65534) == 0);
    rechaza(QStringLiteral(" is not a file of yours"));
}

// What another user of a shared demo folder does at the first file the build opens (the engine runs
// it at every open while it is set).
std::function<void()> gAlAbrir;
int AlAbrir(sqlite3*, char**, const sqlite3_api_routines*) {
    if (auto accion = std::exchange(gAlAbrir, nullptr)) accion();
    return SQLITE_OK;
}

// That user moves the folder the head office is being built in deeper than the engine can name (over
// 512 characters), puts a link to a folder of the user's in its place, and a link to the user's head
// office under the demo's name. The build goes on in the folder it made, wherever that has gone, and
// the user's folder keeps every byte; the link is refused after the build, naming it. Without it,
// the next start makes a fresh demo's files: none that is not whole was left.
TEST_F(ArranqueTest, ADemoBuildFolderSwappedForALinkLeadsNowhereElse) {
    const QString privada = tmp.file(QStringLiteral("privada")), s = tmp.file(QStringLiteral("S")), volma = s + QStringLiteral("/VOLMA.sqlite");
    for (const QString& base : {db::kHeadOfficeName, db::kInterfaceName}) db::CreateEmpty(privada, base);
    const QStringList huellaPrivada = Huella(privada);
    QString hondo = s + QStringLiteral("/.h");
    for (int i = 0; i < 5; ++i) hondo += u'/' + QString(120, u'h');
    ASSERT_TRUE(QDir().mkpath(hondo) && ::chmod(QFile::encodeName(s).constData(), 01777) == 0);
    gAlAbrir = [&] {
        const QString nuevo = QDir(s).entryList({QStringLiteral(".korvane-nuevo-*")}, QDir::Dirs | QDir::Hidden).value(0);
        ASSERT_TRUE(QDir(s).rename(nuevo, hondo + QStringLiteral("/movida")) && QFile::link(privada, s + u'/' + nuevo) &&
                    QFile::link(privada + QStringLiteral("/VOLMA.sqlite"), volma));
    };
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AlAbrir));
    QString rechazo;
    try {
        db::CreateMissingDemo(s);
    } catch (const vb::Error& e) {
        rechazo = e.description();
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&AlAbrir));
    EXPECT_TRUE(rechazo.startsWith(volma + QStringLiteral(" is a link"))) << qPrintable(rechazo);
    EXPECT_EQ(Huella(privada), huellaPrivada);
    ASSERT_TRUE(QFile::remove(volma));
    db::CreateMissingDemo(s);
    db::CreateMissingDemo(tmp.file(QStringLiteral("fresca")));
    EXPECT_EQ(Huella(s), Huella(tmp.file(QStringLiteral("fresca"))));
}

}  // namespace
