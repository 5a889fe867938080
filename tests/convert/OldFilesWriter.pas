{ Writes the old data files of the conversion tests with the native Pascal records
  of OldLayouts, as the old version wrote them:

    OldFilesWriter FOLDER  ->  FUHRADY.DTA HEADERS.DTA HEADERS.arc HISTORY.DTA
                               HISTORY.arc NADRESY.DTA USERS.DTA in FOLDER

  The tests know these records by their place in each file. Texts are written
  here in UTF-8 and stored in Windows-1250 (Cp below). Every record starts as
  filler bytes $A5, so a reader that takes bytes beyond a text's length or from
  the unread parts shows it. }
program OldFilesWriter;

{$mode objfpc}{$H-}

uses
  SysUtils, Real48Utils, OldLayouts;

var
  Folder: string;

{ The Czech letters of the test data, UTF-8 to Windows-1250. }
function Cp(const S: AnsiString): AnsiString;
const
  Codes: array[0..29] of Word = ($E1, $10D, $10F, $E9, $11B, $ED, $148, $F3, $159, $161, $165, $FA, $16F, $FD,
    $17E, $C1, $10C, $10E, $C9, $11A, $CD, $147, $D3, $158, $160, $164, $DA, $16E, $DD, $17D);
  Bytes: array[0..29] of Byte = ($E1, $E8, $EF, $E9, $EC, $ED, $F2, $F3, $F8, $9A, $9D, $FA, $F9, $FD,
    $9E, $C1, $C8, $CF, $C9, $CC, $CD, $D2, $D3, $D8, $8A, $8D, $DA, $D9, $DD, $8E);
var
  I, K: Integer;
  Code: Word;
  Found: Boolean;
begin
  Result := '';
  I := 1;
  while I <= Length(S) do
  begin
    if (Ord(S[I]) and $E0) = $C0 then
    begin
      Code := ((Ord(S[I]) and $1F) shl 6) or (Ord(S[I + 1]) and $3F);
      Found := False;
      for K := 0 to High(Codes) do
        if Codes[K] = Code then
        begin
          Result := Result + Chr(Bytes[K]);
          Found := True;
        end;
      if not Found then
      begin
        WriteLn(StdErr, 'no Windows-1250 letter for U+', IntToHex(Code, 4));
        Halt(1);
      end;
      Inc(I, 2);
    end
    else
    begin
      Result := Result + S[I];
      Inc(I);
    end;
  end;
end;

{ Free Pascal does not write 0 as six zero bytes. }
procedure SetReal(var R: Real48; Value: Double);
begin
  if Value = 0 then
    FillChar(R, SizeOf(R), 0)
  else
    R := Value;
end;

function Moment(Y, Mo, D, H, Mi, S: Word): TDateTime;
begin
  Result := ComposeDateTime(EncodeDate(Y, Mo, D), EncodeTime(H, Mi, S, 0));
end;

procedure Put(var F: file; const Rec; Size: Integer);
begin
  BlockWrite(F, Rec, Size);
end;

procedure Open(var F: file; const Name: string);
begin
  Assign(F, Folder + Name);
  Rewrite(F, 1);
end;

procedure WriteUsers;
var
  F: file;
  U: TUsers;
  Note: string;

  procedure Clear;
  begin
    FillChar(U, SizeOf(U), $A5);
    U.USERID := ''; U.ADR1 := ''; U.ADR2 := ''; U.ADR3 := ''; U.TEL := ''; U.FAX := '';
    U.PASSWD := ''; U.RIGHTS := ''; U.Banka := ''; U.CU := ''; U.POZN := '';
    U.Deleted := 0;
  end;

begin
  Open(F, 'USERS.DTA');
  { 0: every text filled, the note to its full 255 characters. }
  Clear;
  U.USERID := 'novak';
  U.ADR1 := Cp('Jan Novák');
  U.ADR2 := Cp('Dlouhá 12');
  U.ADR3 := '110 00 Praha 1';
  U.TEL := '+420 224 123 456';
  U.FAX := '224 123 457';
  U.PASSWD := Cp('tajné heslo');
  U.RIGHTS := 'ADMIN';
  U.Banka := Cp('Česká spořitelna');
  U.CU := '123456789/0800';
  Note := Cp('Řádek poznámky ');
  while Length(Note) < 254 do
    Note := Note + 'x';
  U.POZN := Note + Cp('Ž');
  Put(F, U, SizeOf(U));
  { 1: deleted. }
  Clear;
  U.USERID := 'smazany';
  U.ADR1 := Cp('Bývalý uživatel');
  U.Deleted := 1;
  Put(F, U, SizeOf(U));
  { 2: every text empty. }
  Clear;
  Put(F, U, SizeOf(U));
  { 3: deleted with another flag value; texts with blanks at the end. }
  Clear;
  U.USERID := 'svoboda';
  U.ADR1 := 'Petr Svoboda  ';
  U.Deleted := 7;
  Put(F, U, SizeOf(U));
  Close(F);
end;

procedure WriteFuhrady;
var
  F: file;
  P: TFuhrady;

  procedure Payment(const Firma, Cdokl: string; Rate, Amount: Double; Date: TDateTime; Deleted: Byte);
  begin
    FillChar(P, SizeOf(P), $A5);
    P.FIRMA := Firma; P.CDOKL := Cdokl; P.CBANKV := ''; P.AUTOR := ''; P.POZN := ''; P.MENA := 'CZK';
    P.TYPD := 'F'; P.ZPUHR := 'H'; P.BANKA := 'K';
    SetReal(P.KURZ, Rate);
    SetReal(P.PLATBA, Amount);
    P.DATUM := Date;
    P.Deleted := Deleted;
  end;

begin
  Open(F, 'FUHRADY.DTA');
  { 0: every field. }
  Payment(Cp('Novák s.r.o.'), 'FV2024001', 25.125, 1234.5, Moment(1999, 3, 15, 10, 20, 30), 0);
  P.CBANKV := '2400123';
  P.AUTOR := 'jana';
  P.POZN := Cp('Záloha na zboží');
  P.MENA := 'EUR';
  P.ZPUHR := 'P';
  P.BANKA := #0;
  Put(F, P, SizeOf(P));
  { 1: deleted. }
  Payment(Cp('Smazaná a.s.'), 'FV2024002', 1, 10, EncodeDate(2001, 1, 1), 1);
  Put(F, P, SizeOf(P));
  { 2 to 5: rates that the check replaces by 1.0. }
  Payment('NULA', 'FV2024003', 0, 199.99, EncodeDate(2001, 1, 2), 0);
  Put(F, P, SizeOf(P));
  Payment('ZAPORNY', 'FV2024004', -3.5, 50, EncodeDate(2001, 1, 3), 0);
  Put(F, P, SizeOf(P));
  Payment('HRANICE', 'FV2024005', 100000, 2, EncodeDate(2001, 1, 4), 0);
  Put(F, P, SizeOf(P));
  Payment('OBROVSKY', 'FV2024006', 1e30, 3, EncodeDate(2001, 1, 5), 0);
  Put(F, P, SizeOf(P));
  { 6: the largest rate kept; an amount of 0. }
  Payment('POD', 'FV2024007', 99999.5, 0, EncodeDate(2001, 1, 6), 0);
  Put(F, P, SizeOf(P));
  { 7: 15 March 1999 without a time. }
  Payment('BREZEN', 'FV2024008', 0.5, 7, EncodeDate(1999, 3, 15), 0);
  Put(F, P, SizeOf(P));
  { 8: no date. }
  Payment('BEZDATA', 'FV2024009', 2, 4.25, 0, 0);
  Put(F, P, SizeOf(P));
  { 9: deleted with another flag value; the date of record 7. }
  Payment('DRUHY', 'FV2024010', 2, 1, EncodeDate(1999, 3, 15), 255);
  P.TYPD := #$9A;
  Put(F, P, SizeOf(P));
  Close(F);
end;

procedure WriteHeaders;
const
  Methods: array[0..9] of string = ('převodem', 'PŘEVODEM', 'hotově', 'dobírkou', 'kartou VISA', 'šek', 'ka',
    'inkaso', '', ' kartou');
var
  F: file;
  H: THeaders;
  I: Integer;

  procedure Document(const Cdokl: string);
  begin
    FillChar(H, SizeOf(H), $A5);
    H.FIRMA := 'F' + Cdokl; H.CDOKL := Cdokl; H.ZAPLA := ''; H.ZPDOP := ''; H.AUTOR := ''; H.UHRA := '';
    H.ADRDO := ''; H.OBJED := ''; H.ZPUHR := ''; H.KONST := ''; H.MENA := ''; H.POZN := ''; H.TEXT := '';
    SetReal(H.KURZ, 1);
    SetReal(H.CASTKA, 100);
    H.DATV := EncodeDate(2000, 3, 1); H.DATS := EncodeDate(2000, 3, 1); H.DATZ := EncodeDate(2000, 3, 1);
    H.TYPD := 'F'; H.ARCP := 'N';
    H.POCI := 1; H.ZKOEF := 1; H.TYPST := 1;
    H.ZDD := False; H.PROF := False;
  end;

begin
  Open(F, 'HEADERS.DTA');
  for I := 0 to High(Methods) do
  begin
    Document('D' + IntToStr(I));
    H.ZPUHR := Cp(Methods[I]);
    case I of
      0:
        begin
          H.FIRMA := Cp('Novák s.r.o.');
          H.CDOKL := 'FV2000001';
          H.ZAPLA := '1234,50';
          H.ZPDOP := 'HO';
          H.AUTOR := 'jana';
          H.UHRA := '1234.5';
          H.ADRDO := 'Brno';
          H.OBJED := 'OBJ-7';
          H.KONST := '0308';
          SetReal(H.KURZ, 0);
          H.MENA := 'CZK';
          H.POZN := Cp('Poznámka k dokladu');
          H.TEXT := Cp('Dodávka zboží'#13#10'dle objednávky č. 7');
          SetReal(H.CASTKA, 1234.5);
          H.DATV := EncodeDate(2000, 3, 1);
          H.DATS := Moment(2000, 3, 15, 12, 0, 0);
          H.DATZ := 0;
          H.TYPD := 'F';
          H.ARCP := #0;
          H.POCI := -123456;
          H.ZKOEF := 255;
          H.TYPST := 200;
          PByte(@H.ZDD)^ := 2;
          PByte(@H.PROF)^ := 0;
        end;
      1:
        begin
          { No document number: left out on request. }
          H.CDOKL := '';
          PByte(@H.ZDD)^ := 1;
          PByte(@H.PROF)^ := 255;
        end;
      2:
        begin
          { Amount texts that are no number, and one too large for a 6-byte real. }
          H.UHRA := 'abc';
          H.ZAPLA := '9e99';
        end;
    end;
    Put(F, H, SizeOf(H));
  end;
  Close(F);

  Open(F, 'HEADERS.arc');
  Document('ARC001');
  Put(F, H, SizeOf(H));
  Document('ARC002');
  H.TEXT := Cp('Archivní text');
  Put(F, H, SizeOf(H));
  Close(F);
end;

procedure WriteHistory;
var
  F: file;
  Y: THistory;

  procedure Movement(const Item: string; When: TDateTime);
  begin
    FillChar(Y, SizeOf(Y), $A5);
    Y.POLOZKA := Item; Y.POPIS := ''; Y.FIRMA := 'FIRMA'; Y.JEDN := 'ks'; Y.typM := 'PR'; Y.CDOKL := '';
    Y.AUTOR := ''; Y.SKLAD := ''; Y.POZN := '';
    Y.TYPP := 'P'; Y.FLAG := 'A';
    SetReal(Y.NC, 1); SetReal(Y.MC, 2); SetReal(Y.PC, 3); SetReal(Y.DC, 4); SetReal(Y.KS, 5);
    Y.DATUM := When;
    Y.DN := 0;
    Y.TYPD := 'V';
  end;

begin
  Open(F, 'HISTORY.DTA');
  { 0: every field. }
  Movement(Cp('ŠROUB M8'), Moment(2000, 3, 1, 14, 5, 9));
  Y.POPIS := Cp('Šroub s šestihrannou hlavou');
  Y.FIRMA := Cp('Novák s.r.o.');
  Y.CDOKL := 'P2000001';
  Y.AUTOR := 'jana';
  Y.SKLAD := Cp('Hlavní sklad');
  Y.POZN := Cp('Dodávka');
  Y.FLAG := #0;
  SetReal(Y.NC, 12.5);
  SetReal(Y.MC, 15.25);
  SetReal(Y.PC, 20);
  SetReal(Y.DC, 0.5);
  SetReal(Y.KS, 100.125);
  Y.DN := 255;
  Put(F, Y, SizeOf(Y));
  { 1: no item: never taken. }
  Movement('', Moment(2000, 3, 2, 8, 0, 0));
  Put(F, Y, SizeOf(Y));
  { 2: no company; no date. }
  Movement('MATICE', 0);
  Y.FIRMA := '';
  Put(F, Y, SizeOf(Y));
  { 3: an hour of one digit. }
  Movement(Cp('PODLOŽKA'), Moment(2000, 3, 1, 9, 5, 9));
  Put(F, Y, SizeOf(Y));
  Close(F);

  Open(F, 'HISTORY.arc');
  Movement('ARCHIV', Moment(1998, 12, 31, 23, 59, 59));
  Put(F, Y, SizeOf(Y));
  Movement('', 0);
  Put(F, Y, SizeOf(Y));
  Close(F);
end;

procedure WriteNadresy;
var
  F: file;
  N: TNadresy;

  procedure Address(const Firma, Fadr: string; Deleted: Byte);
  begin
    FillChar(N, SizeOf(N), $A5);
    N.FIRMA := Firma; N.FADR := Fadr; N.KADR := ''; N.KONT := ''; N.EMAIL := ''; N.WEB := ''; N.UCET := '';
    N.TEL1 := ''; N.TEL2 := ''; N.FAX := ''; N.MOBIL := ''; N.SKUP := ''; N.DIC := ''; N.ICO := '';
    N.POZN := '';
    N.LASTO := EncodeDate(2001, 1, 1);
    SetReal(N.HODNODB, 0); SetReal(N.HODNDOD, 0); SetReal(N.SLEVAP, 0);
    N.DSPF := 0; N.TYPST := 0;
    N.Deleted := Deleted;
  end;

begin
  Open(F, 'NADRESY.DTA');
  { 0: every field; lines ended by CR LF and by CR alone. }
  Address('NOVAK', Cp('Novák s.r.o.'#13#10'Dlouhá 12'#13'110 00 Praha 1'), 0);
  N.KADR := Cp('Krátká 3, Brno');
  N.KONT := Cp('Jan Novák');
  N.EMAIL := 'info@novak.cz';
  N.WEB := 'www.novak.cz';
  N.UCET := '123456789/0800';
  N.TEL1 := '224 123 456';
  N.TEL2 := '603 111 222';
  N.FAX := '224 123 457';
  N.MOBIL := '777 888 999';
  N.SKUP := 'ODB';
  N.DIC := 'CZ12345678';
  N.ICO := '12345678';
  N.POZN := Cp('Stálý zákazník'#13#10'sleva 5 %');
  N.LASTO := EncodeDate(1999, 3, 15);
  SetReal(N.HODNODB, 150000.5);
  SetReal(N.SLEVAP, 5.25);
  N.DSPF := 200;
  N.TYPST := 200;
  Put(F, N, SizeOf(N));
  { 1: deleted; no contact at all. }
  Address('SMAZANA', Cp('Smazaná firma'), 1);
  Put(F, N, SizeOf(N));
  { 2: the address starts with CR; only the second telephone; a note of blanks. }
  Address('JENTEL', Cp(#13'Druhý řádek'), 0);
  N.TEL2 := '605 000 111';
  N.POZN := '   ';
  Put(F, N, SizeOf(N));
  { 3: lines parted by LF alone; a blank telephone; an e-mail with blanks at its
    end; a note of control bytes. }
  Address('MEZERY', Cp('Řádek 1'#10'Řádek 2'), 0);
  N.TEL1 := '   ';
  N.EMAIL := 'a@b.cz  ';
  N.POZN := #0#9' ';
  Put(F, N, SizeOf(N));
  { 4: no text for any memo field. }
  Address('PRAZDNA', '', 0);
  Put(F, N, SizeOf(N));
  Close(F);
end;

begin
  if ParamCount <> 1 then
  begin
    WriteLn(StdErr, 'usage: OldFilesWriter FOLDER');
    Halt(2);
  end;
  Folder := IncludeTrailingPathDelimiter(ParamStr(1));
  WriteUsers;
  WriteFuhrady;
  WriteHeaders;
  WriteHistory;
  WriteNadresy;
end.
