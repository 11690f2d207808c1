// Statements in the server's dialect on the embedded provider give the server's answers.
#include "ado_fixture.h"
#include "platform/vb/dates.h"

#include <QDateTime>

namespace {

// Adds nothing to DemoFixture. The connection cn and the helpers scalar, column and tmp used below
// are not declared in this file, so every test relies on what DemoFixture supplies.
class DialectTest : public adotest::DemoFixture {};

// Each case runs one statement through scalar and compares the text of the value it returns. A
// case that fails, or that throws, is reported under its own label, and the rest still run.
TEST_F(DialectTest, QueriesGiveTheServersAnswer) {
    // `what` names the case in failure output. `expected` is a QString so that accented answers
    // can be built from UTF-8, as in the "code padded to 25" case.
    struct Case { const char* what; const char* sql; QString expected; };
    // Worked answers. 'IR  ' and 'VS  -FCC ' come back with the blanks they are stored with, even
    // though comparison ignores them. CHARINDEX('kg','Azucar 1 KG') counts from 1 and ignores
    // case, giving 10. SUBSTRING(...,13,1) picks '4'. DATEADD of a month to 31/01/2008 stops at
    // 29/02, because 2008 is a leap year. DATEDIFF(day) from the 1st at 23:00 to the 5th at 01:00
    // crosses four midnights. 01/03/2008 is a Saturday, so the next day starts a new week.
    // MONTH*100+DAY gives 3*100+5=305. REPLICATE pads '123' with 8-3=5 zeros.
    const Case cases[] = {
        {"trailing blanks and case ignored", "SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = 'tk  '", "1"},
        {"same against a padded literal", "SELECT CODIGO FROM V_TA_CPTE WHERE CODIGO = 'Ir' ", "IR  "},
        {"accented capitals", "SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'ÑOQUIS DE PAPA 500 G'", "000456"},
        {"code padded to 25", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '000123                   '",
         QString::fromUtf8("Azúcar refinada 1 kg")},
        {"with(nolock) hints", "SELECT COUNT(*) FROM V_MA_PRECIOS with(nolock)   WHERE IDLISTA = 'A3'", "4"},
        {"WITH (NOLOCK) spaced", "SELECT COUNT(*) FROM V_MA_PRECIOS WITH ( NOLOCK ) WHERE IDLISTA = 'A3'", "4"},
        {"nolock as an alias", "SELECT TOP 1 CODIGO FROM MV_NOVEDADESPRECIOS nolock ORDER BY CODIGO DESC", "2"},
        {"TOP 1 with a descending order", "SELECT TOP 1 IDARTICULO FROM MA_ARTICULOS ORDER BY IDARTICULO DESC",
         "QUESO-KG-1"},
        {"TOP before a closing comment", "SELECT TOP 1 IDARTICULO FROM MA_ARTICULOS ORDER BY IDARTICULO -- the first", "000123"},
        {"TOP (n)", "SELECT COUNT(*) FROM (SELECT TOP (2) * FROM MA_ARTICULOS) x", "2"},
        {"TOP 100 PERCENT", "SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT * FROM MA_ARTICULOS ORDER BY IDARTICULO) x", "6"},
        {"TOP in a subquery", "SELECT (SELECT TOP 1 CODIGO FROM V_TA_CPTE ORDER BY CODIGO DESC) + '-' + "
                              "(SELECT TOP 1 CODIGO FROM V_TA_CPTE ORDER BY CODIGO)", "VS  -FCC "},
        {"DISTINCT TOP", "SELECT DISTINCT TOP 1 IDLISTA FROM V_MA_PRECIOS ORDER BY IDLISTA DESC", "C1  "},
        {"ISNULL", "SELECT ISNULL(UD_TTE, IDUNIDAD) FROM V_MA_ARTICULOS WHERE IDARTICULO = '000456'", "UN"},
        {"LEN ignores trailing blanks", "SELECT LEN('ab  ')", "2"},
        {"LEN counts characters", "SELECT LEN(DESCRIPCIONTICKET) FROM MA_ARTICULOS WHERE IDARTICULO = '000456'", "11"},
        {"SUBSTRING", "SELECT SUBSTRING('0001000001234A', 13, 1)", "4"},
        {"CHARINDEX", "SELECT CHARINDEX('kg', 'Azucar 1 KG')", "10"},
        {"CHARINDEX missing", "SELECT CHARINDEX('x', 'abc')", "0"},
        {"LTRIM(RTRIM()) of a padded key", "SELECT TOP 1 Descripcion FROM V_TA_Cajas with(nolock)  WHERE LTRIM(RTRIM(IdCajas)) ='1' ",
         "CAJA 1"},
        {"+ joins texts", "SELECT 'CAJA ' + IdCajas FROM V_TA_Cajas", "CAJA    1"},
        {"+ still adds numbers", "SELECT 2 + 3", "5"},
        {"three-part name of the same database", "SELECT COUNT(*) FROM [VOLMA].[dbo].[QET_KORVANE] WHERE TIPOACT = 'M'", "3"},
        {"three-part name of a sibling", "SELECT COUNT(*) FROM [korvane_interfases].[dbo].[Depositos]", "10"},
        {"plain three-part name", "SELECT COUNT(*) FROM korvane_interfases.dbo.Depositos WHERE cod_suc = '002'", "4"},
        {"database..table", "SELECT COUNT(*) FROM KORVANE_INTERFASES..Depositos", "10"},
        {"dbo. prefix", "SELECT COUNT(*) FROM dbo.MA_ARTICULOS", "6"},
        {"bracketed names with blanks", "SELECT COUNT([Numero Asiento]) FROM [dbo].[MV_ASIENTOS] WHERE [DEBE-HABER] = 'D' AND [Tipo_Reg] = 'STK'", "0"},
        {"day-first date = date column", "SELECT COUNT(*) FROM korvane_interfases.dbo.Depositos WHERE Fecha = '05/03/2008'", "10"},
        {"day-first date with time", "SELECT TOP 1 COSTO FROM V_MV_PRECIOSHIS WHERE IDARTICULO = '000123' AND "
                                     "(FECHAHORA <= '04/03/2008 23:59:00') ORDER BY FECHAHORA DESC", "45.5"},
        {"date before the time of day", "SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE FECHAHORA <= '04/03/2008'", "1"},
        {"two-digit year", "SELECT COUNT(*) FROM MV_NOVEDADESPRECIOS WHERE FECHA = '15/02/08 00:00'", "1"},
        {"one-digit day and month", "SELECT COUNT(*) FROM MV_NOVEDADESPRECIOS WHERE FECHA = '1/2/2008'", "1"},
        {"N'' texts", "SELECT COUNT(*) FROM MA_ARTICULOS WHERE MARCA = N'Montaña'", "1"},
        {"keyword inside a text", "SELECT 'INSERT UPDATE DELETE SELECT'", "INSERT UPDATE DELETE SELECT"},
        {"DATEADD a month to the 31st", "SELECT CONVERT(varchar(10), DATEADD(month, 1, '31/01/2008'), 103)", "29/02/2008"},
        {"DATEADD days back", "SELECT CONVERT(varchar(10), DATEADD(dd, -5, '05/03/2008'), 103)", "29/02/2008"},
        {"DATEADD hours", "SELECT CONVERT(varchar(16), DATEADD(hh, 25, '20080305 10:00'), 120)", "2008-03-06 11:00"},
        {"DATEDIFF counts day boundaries", "SELECT DATEDIFF(day, '01/03/2008 23:00', '05/03/2008 01:00')", "4"},
        {"DATEDIFF counts month boundaries", "SELECT DATEDIFF(mm, '31/01/2008', '01/02/2008')", "1"},
        {"DATEDIFF weeks start on Sunday", "SELECT DATEDIFF(wk, '01/03/2008', '02/03/2008')", "1"},
        {"YEAR of a date column", "SELECT YEAR(FECHA) FROM MV_NOVEDADESPRECIOS WHERE CODIGO = 2", "2008"},
        {"MONTH and DAY", "SELECT MONTH('20080305') * 100 + DAY('20080305')", "305"},
        {"REPLICATE pads a code", "SELECT REPLICATE('0', 8 - LEN('123')) + '123'", "00000123"},
        {"LEFT and RIGHT", "SELECT LEFT('0001000001234A', 4) + '-' + RIGHT('0001000001234A', 1)", "0001-A"},
        {"CONVERT a date column to text", "SELECT CONVERT(varchar(8), FECHA, 112) FROM MV_NOVEDADESPRECIOS WHERE CODIGO = 2", "20080215"},
        {"CONVERT to the time of day", "SELECT CONVERT(varchar(8), CONVERT(datetime, '05/03/2008 10:30:15'), 108)", "10:30:15"},
        {"CONVERT a month-first text", "SELECT CONVERT(varchar(10), CONVERT(datetime, '03/05/2008', 101), 103)", "05/03/2008"},
        {"CAST a number to text", "SELECT CAST(12 AS varchar(5)) + 'x'", "12x"},
        {"families tree statement",
         "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   Where a.IdFamilia "
         "< b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC) AS "
         "[relative] FROM dbo.V_TA_FAMILIAS b WHERE IdFamilia = '101' ORDER BY IdFamilia", "101"},
    };
    // A failed EXPECT does not stop the loop, so one run reports every case that fails.
    for (const Case& c : cases) {
        // Attaches the case label to any failure raised inside this iteration.
        SCOPED_TRACE(c.what);
        // scalar can throw vb::Error for a statement it cannot run. Without this catch, the
        // exception would end the test and skip the remaining cases.
        try {
            // The SQL is decoded from UTF-8 because some literals hold characters such as Ñ and ñ.
            EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).text(), c.expected);
        } catch (const vb::Error& e) {
            // Puts the error's own description into the failure message, so the unsupported
            // statement can be identified.
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

// relative is the highest IdFamilia that sorts below the row's own and has a shorter trimmed
// length. For '101' the candidates are '1' and '10', and the descending TOP 1 picks '10'. Both '1'
// and '2' have no shorter candidate, so their relative is empty.
TEST_F(DialectTest, FamiliesTreeFindsEachParent) {
    // The recordset is opened with the SQL text as its source on the fixture's connection, not
    // through Execute.
    auto rs = ado::Recordset::Create();
    rs->Open("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   Where "
             "a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY "
             "idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b ORDER BY IdFamilia",
             cn);
    std::vector<QString> pairs;
    // Reads the alias written as [relative] by its bare name, pairing it with the first column
    // until Eof.
    for (; !rs->Eof(); rs->MoveNext()) pairs.push_back(rs->Fields(0).Value().text() + ">" + rs->Fields("relative").Value().text());
    // '10' and '101' sort before '2', so the ordering is by text, not by number.
    EXPECT_EQ(pairs, (std::vector<QString>{"1>", "10>1", "101>10", "2>"}));
}

// 'A' and 'a  ' compare equal because case and trailing blanks are ignored. The sort keeps them
// together, and they count as one distinct value.
TEST_F(DialectTest, TextOrderAndGroupingIgnoreCase) {
    cn->Execute("CREATE TABLE T (C varchar(10) NULL)");
    // Four INSERTs separated only by line breaks make up a single Execute.
    cn->Execute("INSERT INTO T (C) VALUES ('b')\nINSERT INTO T (C) VALUES ('A')\nINSERT INTO T (C) VALUES ('a  ')\n"
                "INSERT INTO T (C) VALUES ('C')");
    // rowid breaks the tie between the equal 'A' and 'a  ', keeping insertion order, so the
    // expected order is fixed.
    EXPECT_EQ(column("SELECT C FROM T ORDER BY C, rowid"), (std::vector<QString>{"A", "a  ", "b", "C"}));
    // Four rows but three values, because 'A' and 'a  ' are one value.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT C) FROM T").toLong(), 3);
}

TEST_F(DialectTest, BatchesOfSeveralStatements) {
    // Receives the rows affected by the whole batch.
    long affected = 0;
    // An INSERT and an UPDATE joined by a line break, as the posting writes them.
    auto rs = cn->Execute("INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   2','CAJA 2')\r\n "
                          "UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = '   1'",
                          &affected);
    // One row inserted plus one row updated gives the total of 2.
    EXPECT_EQ(affected, 2);
    // A batch with no query returns a recordset that is closed, not null.
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    // The UPDATE after the \r\n ran too, and it matched the key stored with its leading blanks.
    EXPECT_EQ(scalar("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'").toBool(), true);
    // A batch ending in a query gives its rows.
    auto rows = cn->Execute("UPDATE V_TA_Cajas SET Descripcion = 'X' WHERE IdCajas = '   2'\nSELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '   2'");
    // ASSERT stops the test before fields are read from a recordset that might be closed.
    ASSERT_EQ(rows->State(), ado::adStateOpen);
    EXPECT_EQ(rows->Fields(0).Value().text(), "X");
    // Separators and blank batches.
    cn->Execute("DELETE FROM V_TA_Cajas WHERE IdCajas = '   2'; ; INSERT INTO V_TA_Cajas (IdCajas) VALUES ('3');");
    // With '   2' deleted and '3' inserted, the fixture's '   1' and '3' remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM V_TA_Cajas").toLong(), 2);
    // Text that is only blanks and line breaks runs nothing and returns a closed recordset.
    EXPECT_EQ(cn->Execute("  \r\n  ")->State(), ado::adStateClosed);
    EXPECT_EQ(cn->Execute("")->State(), ado::adStateClosed);
    // INSERT ... SELECT stays one statement, and so does a UNION.
    cn->Execute("INSERT INTO V_TA_Cajas (IdCajas, Descripcion)\nSELECT '9', Descripcion FROM V_TA_UnidadNegocio WHERE Codigo = 'A001'");
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '9'").text(), "Sucursal Centro");
    // A UNION is one statement, so both rows come back together.
    EXPECT_EQ(column("SELECT 'a' UNION SELECT 'b' ORDER BY 1").size(), 2u);
}

TEST_F(DialectTest, IfExistsRunsItsStatementOnlyWhenRowsExist) {
    // Seeds the single row that the second call below can match.
    cn->Execute("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, ESTADO) VALUES ('OC', '000100000011A', 'PENDIENTE')");
    // Both %1 markers receive the same argument, since QString::arg fills every occurrence of the
    // lowest marker.
    const char* update =
        "if exists(select * from c_mv_cpte  with(nolock)  where TC='OC' and IDCOMPROBANTE='%1' ) "
        "UPDATE C_MV_CPTE SET ESTADO = 'RECIBIDA' WHERE TC = 'OC' AND IDCOMPROBANTE = '%1'";
    long affected = 0;
    // No row has this IDCOMPROBANTE, so the EXISTS is false, the UPDATE is skipped and nothing is
    // affected.
    cn->Execute(QString::fromLatin1(update).arg("000100000099A"), &affected);
    EXPECT_EQ(affected, 0);
    // This time the EXISTS finds the seeded row, and the UPDATE changes exactly that row.
    cn->Execute(QString::fromLatin1(update).arg("000100000011A"), &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(scalar("SELECT ESTADO FROM C_MV_CPTE WHERE TC = 'OC' AND IDCOMPROBANTE = '000100000011A'").text(), "RECIBIDA");
    // NOT EXISTS, ELSE and a BEGIN ... END block.
    cn->Execute("IF NOT EXISTS (SELECT 1 FROM V_TA_Cajas WHERE IdCajas = '7') BEGIN\n"
                "INSERT INTO V_TA_Cajas (IdCajas) VALUES ('7')\nINSERT INTO V_TA_Cajas (IdCajas) VALUES ('8')\nEND\n"
                "ELSE INSERT INTO V_TA_Cajas (IdCajas) VALUES ('6')");
    // The IF NOT EXISTS is true, so both INSERTs inside BEGIN ... END run and the ELSE branch is
    // skipped, leaving no '6'. '   1' sorts first because of its leading blanks.
    EXPECT_EQ(column("SELECT IdCajas FROM V_TA_Cajas ORDER BY IdCajas"), (std::vector<QString>{"   1", "7", "8"}));
}

// The procedure takes four positional arguments and writes one MV_MEMOS row. Its FECHA column is
// filled with a date value that the call does not supply.
TEST_F(DialectTest, ExecRunsAStoredProcedureWithItsArguments) {
    cn->Execute("exec XK_ENVIAR_MEMO_ADMIN 'Sistemas', 'ALL_ADMIN' , 'ERRORES EN RECEPCION VENTAS SUCURSALES', "
                "'SE HA GUARDADO UN TESTIGO CON LOS REGISTROS CON ERRORES EN: /tmp/err.log'");
    auto rs = ado::Recordset::Create();
    rs->Open("SELECT * FROM MV_MEMOS", cn);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("DE").Value().text(), "Sistemas");
    EXPECT_EQ(rs->Fields("PARA").Value().text(), "ALL_ADMIN");
    EXPECT_EQ(rs->Fields("MENSAJE").Value().text(), "SE HA GUARDADO UN TESTIGO CON LOS REGISTROS CON ERRORES EN: /tmp/err.log");
    EXPECT_EQ(rs->Fields("FECHA").Value().type(), vb::VarType::Date);
    // Named arguments and a procedure defined through the connection.
    cn->Execute("CREATE PROCEDURE dbo.PONE_CAJA @Codigo varchar(4), @Nombre varchar(50) AS\n"
                "INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES (@Codigo, @Nombre)");
    // The named arguments are given in the opposite order to the declaration and are bound by
    // name.
    cn->Execute("EXECUTE PONE_CAJA @Nombre = 'Caja de prueba', @Codigo = '5'");
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '5'").text(), "Caja de prueba");
    // An unknown procedure fails as an error in the command. The native number is then read from
    // the first entry of the connection's error collection.
    EXPECT_VB_ERROR(cn->Execute("EXEC NO_EXISTE 1"), vb::kHrErrorsInCommand);
    EXPECT_EQ(cn->errors().Item(0).NativeError, 2812);
}

// Five characters are too many for IdCajas, while four accented letters followed by blanks are
// accepted.
TEST_F(DialectTest, OverlongTextFailsAsTruncation) {
    EXPECT_VB_ERROR(cn->Execute("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('12345', 'demasiado largo')"),
                    vb::kHrUnspecified);
    // Exactly one error is recorded, so Item(0) is the truncation.
    ASSERT_EQ(cn->errors().Count(), 1);
    EXPECT_EQ(cn->errors().Item(0).NativeError, 8152);
    EXPECT_EQ(cn->errors().Item(0).SQLState, "22001");
    EXPECT_EQ(cn->errors().Item(0).Description, "String or binary data would be truncated.");
    // An UPDATE that overflows the same column fails in the same way as the INSERT.
    EXPECT_VB_ERROR(cn->Execute("UPDATE V_TA_Cajas SET IdCajas = 'ABCDE'"), vb::kHrUnspecified);
    EXPECT_EQ(cn->errors().Item(0).NativeError, 8152);
    // Trailing blanks beyond the length are cut without complaint; accents count as one character.
    cn->Execute("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('ñáéí    ', 'ok')");
    // The lower-case accented key is found by its upper-case form, so case is ignored for accented
    // letters too.
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = 'ÑÁÉÍ'").text(), "ok");
}

TEST_F(DialectTest, TruncateTableAndDeleteWithoutFrom) {
    auto itf = ado::Connection::Create();
    // A second connection to the sibling database, opened on the same temporary folder as the
    // fixture.
    itf->Open(db::ConnectionText(tmp.path(), "korvane_interfases"));
    // Three TRUNCATE statements in one batch. Depositos held ten rows before.
    itf->Execute("TRUNCATE TABLE IMPONOVARTI\r\nTRUNCATE TABLE IMPONOVBARRAS\r\nTRUNCATE TABLE Depositos");
    auto rs = itf->Execute("SELECT COUNT(*) FROM Depositos");
    EXPECT_EQ(rs->Fields(0).Value().toLong(), 0);
    long affected = 0;
    // DELETE without FROM removes the single 'C1' price.
    cn->Execute("DELETE V_MA_PRECIOS WHERE IDLISTA = 'C1'", &affected);
    EXPECT_EQ(affected, 1);
}

TEST_F(DialectTest, GetDateFollowsTheProgramClock) {
    // Replaces the clock that getDate reads.
    vb::SetClock([] { return QDateTime(QDate(2008, 3, 5), QTime(23, 59, 1)); });
    const vb::Variant v = scalar("select getDate() as fecha");
    // The clock is restored before the ASSERT below. An ASSERT failure returns early and would
    // otherwise leave the fixed clock in place for later tests.
    vb::SetClock(nullptr);
    ASSERT_EQ(v.type(), vb::VarType::Date);
    // The date holds the clock's wall time unchanged, compared here as UTC.
    EXPECT_EQ(v.toDate().toQDateTime(), QDateTime(QDate(2008, 3, 5), QTime(23, 59, 1), Qt::UTC));
}

TEST_F(DialectTest, AlterTableAddsAColumnWithItsRules) {
    // Adding the column with a DEFAULT fills the existing row with 'x'.
    cn->Execute("ALTER TABLE dbo.V_TA_Cajas  ADD OBSERVA varchar(5) Null  CONSTRAINT DF_V_TA_Cajas_OBSERVA DEFAULT ('x')");
    EXPECT_EQ(scalar("SELECT OBSERVA FROM V_TA_Cajas").text(), "x");
    // 'X ' matches the stored 'x', ignoring case and the trailing blank.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM V_TA_Cajas WHERE OBSERVA = 'X '").toLong(), 1);
    // Six characters overflow the new varchar(5) column, and this fails with the same truncation
    // number as an overlong INSERT.
    EXPECT_VB_ERROR(cn->Execute("UPDATE V_TA_Cajas SET OBSERVA = '123456'"), vb::kHrUnspecified);
    EXPECT_EQ(cn->errors().Item(0).NativeError, 8152);
}

TEST_F(DialectTest, ScriptsWithSessionSettingsAndDefaults) {
    // SET and PRINT statements are accepted inside the batch. The INSERT names only ID, so CUANDO
    // and QUIEN take their defaults.
    cn->Execute("SET NOCOUNT ON\nSET DATEFORMAT dmy\nCREATE TABLE dbo.[LOG] (ID int NOT NULL, CUANDO datetime NOT NULL DEFAULT getdate(), "
                "QUIEN varchar(10) NULL DEFAULT 'yo')\nPRINT 'listo'\nINSERT INTO [LOG] (ID) VALUES (1)");
    EXPECT_EQ(scalar("SELECT QUIEN FROM [dbo].[LOG]").text(), "yo");
    EXPECT_EQ(scalar("SELECT CUANDO FROM LOG").type(), vb::VarType::Date);
}

TEST_F(DialectTest, TableNamesOpenTheirRows) {
    auto rs = ado::Recordset::Create();
    // A bare table name, even one written in three bracketed parts, serves as a recordset source
    // and opens all of its rows.
    rs->Open("[VOLMA].[dbo].[QET_KORVANE_PROV]", cn);
    EXPECT_EQ(rs->Fields("DESCRI").Value().text(), QString::fromUtf8("Distribuidora Cañuelas S.R.L."));
    rs->Close();
    rs->Open("korvane_interfases.dbo.Depositos", cn);
    EXPECT_EQ(rs->fieldCount(), 10);
    // The restrictions give catalog VOLMA, no schema, and a table name that carries blanks and a
    // dbo. prefix; the columns are still found.
    auto cols = cn->OpenSchema(ado::adSchemaColumns, {vb::Variant("VOLMA"), vb::Variant(), vb::Variant(" dbo.MA_CUENTAS "), vb::Variant()});
    EXPECT_FALSE(cols->Eof());
}

TEST_F(DialectTest, TextAssignedToADateFieldIsReadAsADate) {
    auto rs = ado::Recordset::Create();
    // Optimistic locking on a dynamic cursor lets the fields be changed and written back with
    // Update.
    rs->Open("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = 'TK' AND TALONARIO =1", cn, ado::adOpenDynamic,
             ado::adLockOptimistic);
    rs->Fields("X_ULTIMO_NRO").setValue(42);
    // The text is read day-first with a two-digit year: 5 March 2008 at 23:59.
    rs->Fields("fechahora_modificacion").setValue(vb::Variant("05/03/08 23:59"));
    rs->Update();
    rs->Close();
    EXPECT_EQ(scalar("SELECT fechahora_modificacion FROM V_TA_CPTE WHERE CODIGO = 'TK'").toDate().toQDateTime(),
              QDateTime(QDate(2008, 3, 5), QTime(23, 59), Qt::UTC));
    EXPECT_EQ(scalar("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'TK'").toLong(), 42);
}

TEST_F(DialectTest, TransactionStatementsInText) {
    // The ROLLBACK undoes the INSERT, leaving only the fixture's one row.
    cn->Execute("BEGIN TRAN\nINSERT INTO V_TA_Cajas (IdCajas) VALUES ('4')\nROLLBACK TRANSACTION");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM V_TA_Cajas").toLong(), 1);
}

TEST_F(DialectTest, DatabasesAreFoundByNameWhateverTheCase) {
    // Of files named alike in other letters, none in the letters asked, the first in code order.
    for (const char* alike : {"korvane_INTERFASES", "Korvane_Interfases", "kORVANE_interfases"})
        ASSERT_TRUE(QFile::copy(tmp.file("korvane_interfases.sqlite"), tmp.file(QLatin1String(alike) + ".sqlite")));
    auto other = ado::Connection::Create();
    // No file is spelled exactly volma, so the name matches VOLMA case-insensitively.
    other->Open("PROVIDER=SQLOLEDB;Server=" + tmp.path() + ";Database =volma;UId=sa;Pwd=;");
    EXPECT_EQ(other->DefaultDatabase(), "VOLMA");
    // None of the four similar files is spelled KORVANE_INTERFASES. By character code, 'K' (0x4B)
    // comes before 'k' (0x6B), so Korvane_Interfases comes first.
    other->setDefaultDatabase("KORVANE_INTERFASES");
    EXPECT_EQ(other->DefaultDatabase(), "Korvane_Interfases");
    // The chosen copy holds Depositos' ten rows.
    EXPECT_EQ(other->Execute("SELECT COUNT(*) FROM Depositos")->Fields(0).Value().toLong(), 10);
    other->Close();
    // A file in exactly the letters asked is the one opened.
    ASSERT_TRUE(QFile::copy(tmp.file("VOLMA.sqlite"), tmp.file("volma.sqlite")));
    other->Open("PROVIDER=SQLOLEDB;Server=" + tmp.path() + ";Database =volma;UId=sa;Pwd=;");
    // Once a file spelled exactly volma exists, it takes precedence over VOLMA.
    EXPECT_EQ(other->DefaultDatabase(), "volma");
    other->Close();
    // A Jet text naming the database file.
    other->Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + tmp.file("Volma.mdb") + ";User Id=admin;Password=;");
    EXPECT_EQ(other->Execute("SELECT COUNT(*) FROM MA_ARTICULOS")->Fields(0).Value().toLong(), 6);
    other->Close();
    // Opening an unknown database fails with a native number, and the connection stays closed.
    EXPECT_VB_ERROR(other->Open("PROVIDER=SQLOLEDB;Server=" + tmp.path() + ";Database =NOEXISTE;UId=sa;Pwd=;"), vb::kHrUnspecified);
    EXPECT_EQ(other->errors().Item(0).NativeError, 4060);
    EXPECT_EQ(other->State(), ado::adStateClosed);
    // An unknown database in a three-part name is reported as a missing table.
    EXPECT_VB_ERROR(cn->Execute("SELECT * FROM [NOEXISTE].[dbo].[T]"), vb::kHrNoSuchTable);
}

TEST_F(DialectTest, NumbersQuotedIntoNumericColumnsStayNumbers) {
    // CODIGO receives the quoted '10'.
    cn->Execute("INSERT INTO MV_NOVEDADESPRECIOS  (CODIGO,IDLISTA,NOMBRE,TIPOMOV,FECHA ) VALUES ('10','A3','A3','G','05/03/2008')");
    // If '10' had been stored as text, '2' would sort above it. Taking 10 as TOP 1 descending
    // shows it was stored as a number.
    EXPECT_EQ(scalar("SELECT TOP 1 CODIGO FROM MV_NOVEDADESPRECIOS nolock ORDER BY CODIGO DESC").toLong(), 10);
    EXPECT_EQ(scalar("SELECT FECHA FROM MV_NOVEDADESPRECIOS WHERE CODIGO = 10").toDate().toQDate(), QDate(2008, 3, 5));
}

// Variables of a batch and @@ROWCOUNT: the update-or-insert a batch is written as.
TEST_F(DialectTest, VariablesAndTheRowCountOfABatch) {
    // %1 is filled with a box code at each use, and every occurrence gets the same code.
    const QString upsert = QStringLiteral(
        "DECLARE @n int, @d varchar(30) = 'Caja %1'\n"
        "SELECT @n = COUNT(*) FROM V_TA_Cajas\n"
        "UPDATE V_TA_Cajas SET Descripcion = @d + ' bis' WHERE IdCajas = '%1'\n"
        "IF @@ROWCOUNT = 0 INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('%1', @d)\n"
        "SET @n = @n + 1\n"
        "SELECT @n AS N, @@ROWCOUNT AS R");
    // The first run finds no box '5'. The UPDATE affects 0 rows, so the INSERT adds 'Caja 5', and
    // @n goes from 1 to 2.
    auto rs = cn->Execute(upsert.arg("5"));
    EXPECT_EQ(rs->Fields("N").Value().toLong(), 2);   // one box before
    EXPECT_EQ(rs->Fields("R").Value().toLong(), 1);   // SET counts one row
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '5'").text(), "Caja 5");
    // The second run updates the existing row to 'Caja 5 bis'. @@ROWCOUNT is then 1, so no second
    // row is inserted.
    cn->Execute(upsert.arg("5"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM V_TA_Cajas WHERE IdCajas = '5'").toLong(), 1);
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '5'").text(), "Caja 5 bis");
    // A variable's value passes to a procedure; a SELECT of no rows leaves it as it was.
    cn->Execute("CREATE PROCEDURE PONE_CAJA @Codigo varchar(4), @Nombre varchar(50) AS\n"
                "INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES (@Codigo, @Nombre)");
    // The SELECT matches no rows, so @c keeps '6' and is passed positionally as @Codigo.
    cn->Execute("DECLARE @c varchar(4) SET @c = '6' SELECT @c = IdCajas FROM V_TA_Cajas WHERE 1 = 0 EXEC PONE_CAJA @c, 'seis'");
    EXPECT_EQ(scalar("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '6'").text(), "seis");
    // Declared types hold their values as the server does.
    EXPECT_EQ(scalar("DECLARE @s varchar(3), @i int SET @s = 'abcdef' SET @i = 2.9 SELECT @s + CAST(@i AS varchar)").text(), "abc2");
    struct Failure { const char* sql; long native; };
    // Each statement is expected to fail as an error in the command with the native number listed
    // next to it.
    const Failure failures[] = {
        {"SELECT @nadie", 137},
        {"DECLARE @a int DECLARE @a int", 134},
        {"DECLARE @a int SET @a = 'uno'", 245},
        {"SELECT @@ERROR", 102},
        {"SELECT DATEPART(year, GETDATE())", 195},
        {"SELECT DATEADD(eon, 1, GETDATE())", 155},
    };
    // Each failure runs on its own, with its SQL text attached to any report.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.sql);
        EXPECT_VB_ERROR(cn->Execute(QString::fromLatin1(f.sql)), vb::kHrErrorsInCommand);
        // Reads the first error left by the Execute that just failed.
        EXPECT_EQ(cn->errors().Item(0).NativeError, f.native);
    }
}

}  // namespace
