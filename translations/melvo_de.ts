<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>melvo::Detail</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>line %1 and %2 more: %3</source>
        <translation>Zeile %1 und %2 weitere: %3</translation>
    </message>
    <message>
        <source>a line the format does not know</source>
        <translation>eine Zeile, die das Format nicht kennt</translation>
    </message>
    <message>
        <source>a beat before the one above</source>
        <translation>ein Beat vor dem darüber</translation>
    </message>
    <message>
        <source>a note without length</source>
        <translation>eine Note ohne Länge</translation>
    </message>
    <message>
        <source>a note that starts before the one above ends</source>
        <translation>eine Note, die beginnt, bevor die darüber endet</translation>
    </message>
    <message>
        <source>a break right after another</source>
        <translation>ein Zeilenwechsel direkt nach einem anderen</translation>
    </message>
    <message>
        <source>a break before the first note</source>
        <translation>ein Zeilenwechsel vor der ersten Note</translation>
    </message>
    <message>
        <source>a break after the last note</source>
        <translation>ein Zeilenwechsel nach der letzten Note</translation>
    </message>
    <message>
        <source>a break inside a note</source>
        <translation>ein Zeilenwechsel innerhalb einer Note</translation>
    </message>
    <message>
        <source>a break with a second number</source>
        <translation>ein Zeilenwechsel mit einer zweiten Zahl</translation>
    </message>
    <message>
        <source>the pitches lie from %1 to %2, two octaves off middle C (0)</source>
        <translation>die Tonhöhen reichen von %1 bis %2, zwei Oktaven neben dem mittleren C (0)</translation>
    </message>
    <message>
        <source>P%1&apos;s pitches lie from %2 to %3, two octaves off middle C (0)</source>
        <translation>die Tonhöhen von P%1 reichen von %2 bis %3, zwei Oktaven neben dem mittleren C (0)</translation>
    </message>
    <message>
        <source>no E after the last note</source>
        <translation>kein E nach der letzten Note</translation>
    </message>
    <message>
        <source>text after E</source>
        <translation>Text nach E</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number of %2</source>
        <translation>„%1“ ist keine Zahl (%2)</translation>
    </message>
    <message>
        <source>milliseconds</source>
        <translation>Millisekunden</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>beats</source>
        <translation>Beats</translation>
    </message>
    <message>
        <source>a year of four digits</source>
        <translation>vierstellige Jahreszahl</translation>
    </message>
    <message>
        <source>it starts at beat %1, not before its end at %2</source>
        <translation>es beginnt bei Beat %1, nicht vor seinem Ende bei %2</translation>
    </message>
    <message>
        <source>beats %1 to %2 lie outside the notes</source>
        <translation>die Beats %1 bis %2 liegen außerhalb der Noten</translation>
    </message>
    <message>
        <source>beats %1 to %2 lie outside the notes, beats %3 to %4</source>
        <translation>die Beats %1 bis %2 liegen außerhalb der Noten (Beats %3 bis %4)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not major.minor.patch</source>
        <translation>„%1“ hat nicht die Form major.minor.patch</translation>
    </message>
    <message>
        <source>%1 is newer than the format 1 this program knows</source>
        <translation>%1 ist neuer als das Format 1, das dieses Programm kennt</translation>
    </message>
    <message>
        <source>beats counted from each line break</source>
        <translation>Beats ab jedem Zeilenwechsel gezählt</translation>
    </message>
    <message>
        <source>#DUETSINGERP%1 is the old name of %2</source>
        <translation>#DUETSINGERP%1 ist der alte Name von %2</translation>
    </message>
    <message>
        <source>P%1 is used without %2</source>
        <translation>P%1 wird ohne %2 verwendet</translation>
    </message>
    <message>
        <source>%1 (a file of this name lies there, its name stored in another encoding than UTF-8: rename the file)</source>
        <translation>%1 (dort liegt eine Datei dieses Namens, ihr Name ist aber in einer anderen Kodierung als UTF-8 gespeichert: Benennen Sie die Datei um)</translation>
    </message>
    <message>
        <source>%1, declared by its byte-order mark</source>
        <translation>%1, angegeben durch seine Byte-Order-Mark</translation>
    </message>
    <message>
        <source>%1, declared by its #ENCODING tag</source>
        <translation>%1, angegeben durch sein #ENCODING-Tag</translation>
    </message>
    <message>
        <source>%1, detected from its bytes (a guess)</source>
        <translation>%1, aus seinen Bytes erkannt (vermutet)</translation>
    </message>
    <message>
        <source>byte-order mark</source>
        <translation>Byte-Order-Mark</translation>
    </message>
    <message>
        <source>%1 (not fixed: %2)</source>
        <translation>%1 (nicht behoben: %2)</translation>
    </message>
    <message>
        <source>1 other copy: %1</source>
        <translation>1 weitere Kopie: %1</translation>
    </message>
    <message>
        <source>%1 other copies: %2</source>
        <translation>%1 weitere Kopien: %2</translation>
    </message>
    <message>
        <source>its encoding, %1, was guessed: it is converted only after you have seen it and chosen one</source>
        <translation>seine Kodierung, %1, wurde vermutet: Er wird erst konvertiert, wenn Sie ihn gesehen und eine Kodierung gewählt haben</translation>
    </message>
    <message>
        <source>its encoding, %1, was guessed: confirm it in the preview of Fix Selected first</source>
        <translation>seine Kodierung, %1, wurde vermutet: Bestätigen Sie sie zuerst in der Vorschau von „Auswahl beheben“</translation>
    </message>
    <message>
        <source>it holds bytes that %1 cannot decode</source>
        <translation>er enthält Bytes, die %1 nicht dekodieren kann</translation>
    </message>
    <message>
        <source>it holds bytes that %1 cannot decode, so it cannot be stored as valid UTF-8</source>
        <translation>er enthält Bytes, die %1 nicht dekodieren kann, und lässt sich daher nicht als gültiges UTF-8 speichern</translation>
    </message>
    <message>
        <source>it would take %1 bytes, more than the %2 the program reads of a song</source>
        <translation>er würde %1 Bytes belegen, mehr als die %2, die das Programm von einem Song liest</translation>
    </message>
    <message>
        <source>a line of it would take %1 bytes, more than the %2 the viewer opens</source>
        <translation>eine seiner Zeilen würde %1 Bytes belegen, mehr als die %2, die die Textansicht öffnet</translation>
    </message>
    <message>
        <source>stored so, it would read back as other text than was meant</source>
        <translation>so gespeichert, würde er als anderer Text gelesen als beabsichtigt</translation>
    </message>
    <message>
        <source>it changed on disk since it was checked: check it again</source>
        <translation>er wurde seit der Prüfung auf dem Datenträger geändert: Prüfen Sie ihn erneut</translation>
    </message>
    <message>
        <source>nothing in it needed to change</source>
        <translation>an ihm war nichts zu ändern</translation>
    </message>
    <message>
        <source>mended so, it would not play as before</source>
        <translation>so repariert, würde er nicht mehr wie vorher abgespielt</translation>
    </message>
    <message>
        <source>upgraded, it would not play as before</source>
        <translation>aktualisiert, würde er nicht mehr wie vorher abgespielt</translation>
    </message>
    <message>
        <source>it names format %1, newer than 1.0.0</source>
        <translation>er nennt das Format %1, neuer als 1.0.0</translation>
    </message>
    <message>
        <source>it uses relative timing and has lines whose beats cannot be known</source>
        <translation>er verwendet relatives Timing und hat Zeilen, deren Beats sich nicht bestimmen lassen</translation>
    </message>
    <message>
        <source>not upgraded, as %1</source>
        <translation>nicht aktualisiert, da %1</translation>
    </message>
</context>
<context>
    <name>melvo::EmptyLibraryHint</name>
    <message>
        <source>No songs yet. Choose your song folder…</source>
        <translation>Noch keine Songs. Wählen Sie Ihren Songordner…</translation>
    </message>
    <message>
        <source>Choose Song Folder…</source>
        <translation>Songordner wählen…</translation>
    </message>
</context>
<context>
    <name>melvo::ErrorMessage</name>
    <message>
        <source> (error %1)</source>
        <translation> (Fehler %1)</translation>
    </message>
</context>
<context>
    <name>melvo::FindingsModel</name>
    <message>
        <source>Song</source>
        <translation>Song</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
</context>
<context>
    <name>melvo::Problem</name>
    <message>
        <source>Media file missing</source>
        <translation>Mediendatei fehlt</translation>
    </message>
    <message>
        <source>Media file missing: add it beside the song, or correct the tag</source>
        <translation>Mediendatei fehlt: Legen Sie sie in den Ordner des Songs oder korrigieren Sie das Tag</translation>
    </message>
    <message>
        <source>Media file differs in letter case</source>
        <translation>Mediendatei weicht in Groß-/Kleinschreibung ab</translation>
    </message>
    <message>
        <source>Media file differs in letter case: Fix makes the tag match the file, or rename the file or the tag</source>
        <translation>Mediendatei weicht in Groß-/Kleinschreibung ab: Beheben passt das Tag an die Datei an, oder benennen Sie die Datei oder das Tag um</translation>
    </message>
    <message>
        <source>Media file outside the song&apos;s folder</source>
        <translation>Mediendatei nicht im Ordner des Songs</translation>
    </message>
    <message>
        <source>Media file outside the song&apos;s folder: move it beside the song and name it without a folder</source>
        <translation>Mediendatei nicht im Ordner des Songs: Verschieben Sie sie in den Ordner des Songs und nennen Sie sie im Tag ohne Ordner</translation>
    </message>
    <message>
        <source>Required tag missing</source>
        <translation>Pflicht-Tag fehlt</translation>
    </message>
    <message>
        <source>Required tag missing: add it to the header</source>
        <translation>Pflicht-Tag fehlt: Ergänzen Sie es im Kopf</translation>
    </message>
    <message>
        <source>BPM is not a number</source>
        <translation>BPM ist keine Zahl</translation>
    </message>
    <message>
        <source>BPM is not a number: write it in digits, such as 120 or 120.5</source>
        <translation>BPM ist keine Zahl: Schreiben Sie den Wert in Ziffern, etwa 120 oder 120.5</translation>
    </message>
    <message>
        <source>Not stored as UTF-8</source>
        <translation>Nicht als UTF-8 gespeichert</translation>
    </message>
    <message>
        <source>Not stored as UTF-8: Fix converts it, after a preview where it was guessed</source>
        <translation>Nicht als UTF-8 gespeichert: Beheben konvertiert den Song, bei vermuteter Kodierung nach einer Vorschau</translation>
    </message>
    <message>
        <source>Starts with a byte-order mark</source>
        <translation>Beginnt mit einer Byte-Order-Mark (BOM)</translation>
    </message>
    <message>
        <source>Starts with a byte-order mark: Fix removes it</source>
        <translation>Beginnt mit einer Byte-Order-Mark (BOM): Beheben entfernt sie</translation>
    </message>
    <message>
        <source>Has an #ENCODING tag</source>
        <translation>Hat ein #ENCODING-Tag</translation>
    </message>
    <message>
        <source>Has an #ENCODING tag: Fix stores the song as UTF-8 without it</source>
        <translation>Hat ein #ENCODING-Tag: Beheben speichert den Song ohne dieses Tag als UTF-8</translation>
    </message>
    <message>
        <source>Holds bytes that cannot be decoded</source>
        <translation>Enthält nicht dekodierbare Bytes</translation>
    </message>
    <message>
        <source>Holds bytes that cannot be decoded: open the song and retype what shows as boxes</source>
        <translation>Enthält nicht dekodierbare Bytes: Öffnen Sie den Song und geben Sie neu ein, was als Kästchen erscheint</translation>
    </message>
    <message>
        <source>Text encoded twice</source>
        <translation>Text doppelt kodiert</translation>
    </message>
    <message>
        <source>Text encoded twice: Fix decodes it once</source>
        <translation>Text doppelt kodiert: Beheben dekodiert ihn einmal</translation>
    </message>
    <message>
        <source>Line the format does not know</source>
        <translation>Zeile, die das Format nicht kennt</translation>
    </message>
    <message>
        <source>Line the format does not know: make it a note, a break, E or P1 to P9, or remove it</source>
        <translation>Zeile, die das Format nicht kennt: Machen Sie daraus eine Note, einen Zeilenwechsel, E oder P1 bis P9, oder entfernen Sie sie</translation>
    </message>
    <message>
        <source>Note without length</source>
        <translation>Note ohne Länge</translation>
    </message>
    <message>
        <source>Note without length: give it a length of 1 or more</source>
        <translation>Note ohne Länge: Geben Sie ihr eine Länge von 1 oder mehr</translation>
    </message>
    <message>
        <source>Notes out of order</source>
        <translation>Noten in falscher Reihenfolge</translation>
    </message>
    <message>
        <source>Notes out of order: Fix sorts each voice by beat</source>
        <translation>Noten in falscher Reihenfolge: Beheben sortiert jede Stimme nach Beat</translation>
    </message>
    <message>
        <source>Notes overlap</source>
        <translation>Noten überlappen sich</translation>
    </message>
    <message>
        <source>Notes overlap: shorten the first note or start the second later</source>
        <translation>Noten überlappen sich: Kürzen Sie die erste Note oder lassen Sie die zweite später beginnen</translation>
    </message>
    <message>
        <source>Line break out of place</source>
        <translation>Zeilenwechsel an falscher Stelle</translation>
    </message>
    <message>
        <source>Line break out of place: Fix drops a repeated one; move the others between two notes</source>
        <translation>Zeilenwechsel an falscher Stelle: Beheben entfernt einen wiederholten; verschieben Sie die übrigen zwischen zwei Noten</translation>
    </message>
    <message>
        <source>Line break with an obsolete second number</source>
        <translation>Zeilenwechsel mit veralteter zweiter Zahl</translation>
    </message>
    <message>
        <source>Line break with an obsolete second number: Fix drops the number</source>
        <translation>Zeilenwechsel mit veralteter zweiter Zahl: Beheben entfernt die Zahl</translation>
    </message>
    <message>
        <source>No end mark</source>
        <translation>Keine Endmarke</translation>
    </message>
    <message>
        <source>No end mark: Fix adds E after the last note</source>
        <translation>Keine Endmarke: Beheben fügt E nach der letzten Note ein</translation>
    </message>
    <message>
        <source>Text after the end mark</source>
        <translation>Text nach der Endmarke</translation>
    </message>
    <message>
        <source>Text after the end mark: games ignore it; move it above E or remove it</source>
        <translation>Text nach der Endmarke: Spiele ignorieren ihn; verschieben Sie ihn vor E oder entfernen Sie ihn</translation>
    </message>
    <message>
        <source>Relative timing</source>
        <translation>Relatives Timing</translation>
    </message>
    <message>
        <source>Relative timing: Fix rewrites every beat as absolute</source>
        <translation>Relatives Timing: Beheben schreibt jeden Beat absolut um</translation>
    </message>
    <message>
        <source>Duet singers not named as the format says</source>
        <translation>Duettstimmen nicht wie im Format vorgesehen benannt</translation>
    </message>
    <message>
        <source>Duet singers not named as the format says: Fix renames #DUETSINGERP1 and #DUETSINGERP2 to #P1 and #P2; add the missing ones</source>
        <translation>Duettstimmen nicht wie im Format vorgesehen benannt: Beheben benennt #DUETSINGERP1 und #DUETSINGERP2 in #P1 und #P2 um; ergänzen Sie die fehlenden</translation>
    </message>
    <message>
        <source>Value is not a number</source>
        <translation>Wert ist keine Zahl</translation>
    </message>
    <message>
        <source>Value is not a number: write it in digits, in the unit the detail names</source>
        <translation>Wert ist keine Zahl: Schreiben Sie ihn in Ziffern, in der Einheit, die das Detail nennt</translation>
    </message>
    <message>
        <source>Medley outside the notes</source>
        <translation>Medley außerhalb der Noten</translation>
    </message>
    <message>
        <source>Medley outside the notes: its start beat must come before its end, both within the notes</source>
        <translation>Medley außerhalb der Noten: Sein Anfangsbeat muss vor seinem Ende liegen, beide innerhalb der Noten</translation>
    </message>
    <message>
        <source>Format version not understood</source>
        <translation>Formatversion nicht verständlich</translation>
    </message>
    <message>
        <source>Format version not understood: write it as major.minor.patch, such as 1.0.0</source>
        <translation>Formatversion nicht verständlich: Schreiben Sie sie als major.minor.patch, etwa 1.0.0</translation>
    </message>
    <message>
        <source>Pitches two octaves off</source>
        <translation>Tonhöhen um zwei Oktaven verschoben</translation>
    </message>
    <message>
        <source>Pitches two octaves off: the song was written two octaves too high or too low; move every pitch by 24</source>
        <translation>Tonhöhen um zwei Oktaven verschoben: Der Song wurde zwei Oktaven zu hoch oder zu tief geschrieben; verschieben Sie jede Tonhöhe um 24</translation>
    </message>
    <message>
        <source>Same song elsewhere</source>
        <translation>Duplikat</translation>
    </message>
    <message>
        <source>Same song elsewhere: keep one copy</source>
        <translation>Duplikat: Behalten Sie nur eine Kopie</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Nicht lesbar</translation>
    </message>
    <message>
        <source>Cannot be read: see why in the detail</source>
        <translation>Nicht lesbar: Den Grund nennt das Detail</translation>
    </message>
</context>
<context>
    <name>melvo::ScanStatusBar</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop (Esc in the song list)</source>
        <translation>Stopp (Esc in der Songliste)</translation>
    </message>
    <message>
        <source>1 song</source>
        <translation>1 Song</translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation>%1 Songs</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source> · %1 checked</source>
        <translation> · %1 markiert</translation>
    </message>
    <message>
        <source>Checking for changes... %1</source>
        <translation>Suche nach Änderungen... %1</translation>
    </message>
    <message>
        <source>Scanning... %1</source>
        <translation>Einlesen... %1</translation>
    </message>
    <message>
        <source>Scan stopped · %1</source>
        <translation>Einlesen gestoppt · %1</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;skipped&quot;&gt;%1 skipped&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;skipped&quot;&gt;%1 übersprungen&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Validating %1 of %1</source>
        <translation>Song %1 von %1 wird validiert</translation>
    </message>
    <message>
        <source>Validating %v of %m</source>
        <translation>Song %v von %m wird validiert</translation>
    </message>
    <message>
        <source>%1 files or folders could not be read and were skipped.</source>
        <translation>%1 Dateien oder Ordner konnten nicht gelesen werden und wurden übersprungen.</translation>
    </message>
</context>
<context>
    <name>melvo::SongBookPdf</name>
    <message>
        <source>Song book</source>
        <translation>Liederbuch</translation>
    </message>
    <message>
        <source>Unknown artist</source>
        <translation>Unbekannter Interpret</translation>
    </message>
    <message>
        <source>1 song</source>
        <translation>1 Song</translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation>%1 Songs</translation>
    </message>
</context>
<context>
    <name>melvo::SongField</name>
    <message>
        <source>FileName</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Edition</source>
        <translation>Edition</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Ersteller</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
</context>
<context>
    <name>melvo::SongListColumns</name>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation>Aufsteigend sortieren</translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation>Absteigend sortieren</translation>
    </message>
</context>
<context>
    <name>melvo::SongListExport</name>
    <message>
        <source>HTML song list (*.html *.htm)</source>
        <translation>HTML-Songliste (*.html *.htm)</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>JSON data (*.json)</source>
        <translation>JSON-Daten (*.json)</translation>
    </message>
    <message>
        <source>PDF song book (*.pdf)</source>
        <translation>PDF-Liederbuch (*.pdf)</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
</context>
<context>
    <name>melvo::ValidationWork</name>
    <message>
        <source>1 song</source>
        <translation>1 Song</translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation>%1 Songs</translation>
    </message>
    <message>
        <source>%1, %2 with a missing file</source>
        <translation>%1, %2 mit fehlender Datei</translation>
    </message>
    <message>
        <source>Stopped after %1 of %2 songs</source>
        <translation>Gestoppt nach %1 von %2 Songs</translation>
    </message>
</context>
<context>
    <name>melvo::WindowMenu</name>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>Ne&amp;beneinander</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Nächstes</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Vorheriges</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>S&amp;chließen</translation>
    </message>
</context>
<context>
    <name>melvo::dlgEncodingPreview</name>
    <message>
        <source>The song cannot be read: %1</source>
        <translation>Der Song kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Convert from a Guessed Encoding</source>
        <translation>Aus vermuteter Kodierung konvertieren</translation>
    </message>
    <message>
        <source>&amp;Read it as:</source>
        <translation>&amp;Lesen als:</translation>
    </message>
    <message>
        <source>&amp;Apply to all remaining</source>
        <translation>&amp;Auf alle übrigen anwenden</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Konvertieren</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Ü&amp;berspringen</translation>
    </message>
    <message>
        <source>Song %1 of %2: %3
Its encoding was guessed. Check that its text reads right before it is converted to UTF-8.</source>
        <translation>Song %1 von %2: %3
Seine Kodierung wurde vermutet. Prüfen Sie, ob der Text richtig zu lesen ist, bevor er in UTF-8 konvertiert wird.</translation>
    </message>
    <message>
        <source>Reading the song...</source>
        <translation>Song wird gelesen...</translation>
    </message>
    <message>
        <source>Cannot read the song: %1</source>
        <translation>Song kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 (detected)</source>
        <translation>%1 (erkannt)</translation>
    </message>
</context>
<context>
    <name>melvo::frmBPMCalc</name>
    <message>
        <source>BPM Calculator</source>
        <translation>BPM-Rechner</translation>
    </message>
    <message>
        <source>Tempo of each tap and the running mean</source>
        <translation>Tempo jedes Tippens und laufender Mittelwert</translation>
    </message>
    <message>
        <source>    BPM   :  Av.BPM</source>
        <translation>    BPM   :  Ø BPM</translation>
    </message>
    <message>
        <source>Columns: tempo and mean tempo</source>
        <translation>Spalten: Tempo und mittleres Tempo</translation>
    </message>
    <message>
        <source>Tap ENTER to calculate BPM. Hit ESC to clear the window.</source>
        <translation>Tippen Sie im Takt auf die EINGABETASTE, um die BPM zu messen. ESC leert das Fenster.</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>Mean: %1</source>
        <translation>Mittel: %1</translation>
    </message>
    <message>
        <source>Mean tempo</source>
        <translation>Mittleres Tempo</translation>
    </message>
    <message>
        <source>Beat</source>
        <translation>Schlag</translation>
    </message>
    <message>
        <source>BEAT</source>
        <translation>SCHLAG</translation>
    </message>
</context>
<context>
    <name>melvo::frmFileList</name>
    <message>
        <source>Song File List</source>
        <translation>Songliste</translation>
    </message>
    <message>
        <source>Cannot scan the song folder %1.</source>
        <translation>Der Songordner %1 kann nicht eingelesen werden.</translation>
    </message>
    <message>
        <source>The song index cannot be used, so the songs are read from their files.</source>
        <translation>Der Songindex ist nicht verwendbar, daher werden die Songs aus ihren Dateien gelesen.</translation>
    </message>
    <message numerus="yes">
        <source>%n checked song(s) could not be validated.</source>
        <translation>
            <numerusform>%n markierter Song konnte nicht validiert werden.</numerusform>
            <numerusform>%n markierte Songs konnten nicht validiert werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Browse ...</source>
        <translation>&amp;Durchsuchen ...</translation>
    </message>
    <message>
        <source>Browse to select your song folder.</source>
        <translation>Wählen Sie Ihren Songordner aus.</translation>
    </message>
    <message>
        <source>Song folder</source>
        <translation>Songordner</translation>
    </message>
    <message>
        <source>Browse for the song folder</source>
        <translation>Songordner suchen</translation>
    </message>
    <message>
        <source>Songs</source>
        <translation>Songs</translation>
    </message>
    <message>
        <source>Select Song Folder:</source>
        <translation>Songordner auswählen:</translation>
    </message>
    <message>
        <source>The song folder is listed, but it cannot be remembered for the next start.</source>
        <translation>Der Songordner wird aufgelistet, kann aber für den nächsten Start nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Its name holds a line break, which the settings file cannot keep: %1</source>
        <translation>Sein Name enthält einen Zeilenumbruch, den die Einstellungsdatei nicht speichern kann: %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>Validate &amp;# Tags</source>
        <translation>#-Tags &amp;validieren</translation>
    </message>
    <message>
        <source>Check &amp;Library</source>
        <translation>&amp;Bibliothek prüfen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Scan Again</source>
        <translation>Erneut einlesen</translation>
    </message>
    <message>
        <source>Scan Fully</source>
        <translation>Vollständig einlesen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle markieren</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Alle Markierungen aufheben</translation>
    </message>
</context>
<context>
    <name>melvo::frmLibraryCheck</name>
    <message>
        <source>Fixed %1 songs; %2 could not be fixed</source>
        <translation>%1 Songs behoben; %2 konnten nicht behoben werden</translation>
    </message>
    <message>
        <source>Library Check</source>
        <translation>Bibliotheksprüfung</translation>
    </message>
    <message>
        <source>Kind of problem</source>
        <translation>Art des Problems</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Export Findings...</source>
        <translation>Befunde exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>F&amp;indings</source>
        <translation>&amp;Befunde</translation>
    </message>
    <message>
        <source>Fix Selected</source>
        <translation>Auswahl beheben</translation>
    </message>
    <message>
        <source>Upgrade to Format 1.0.0</source>
        <translation>Auf Format 1.0.0 aktualisieren</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Cannot check the library.</source>
        <translation>Die Bibliothek kann nicht geprüft werden.</translation>
    </message>
    <message>
        <source>None of the selected problems can be fixed without losing something.</source>
        <translation>Keines der ausgewählten Probleme lässt sich beheben, ohne dass etwas verloren geht.</translation>
    </message>
    <message>
        <source>Fix %1 songs? A backup of each is kept beside it.</source>
        <translation>%1 Songs beheben? Neben jedem wird eine Sicherungskopie abgelegt.</translation>
    </message>
    <message>
        <source>The encoding of %1 of them was guessed: you will see each before it is converted.</source>
        <translation>Bei %1 davon wurde die Kodierung vermutet: Sie sehen jeden, bevor er konvertiert wird.</translation>
    </message>
    <message>
        <source>Cannot fix the songs.</source>
        <translation>Die Songs können nicht behoben werden.</translation>
    </message>
    <message>
        <source>All problems (%1)</source>
        <translation>Alle Probleme (%1)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Checking %v of %m</source>
        <translation>Song %v von %m wird geprüft</translation>
    </message>
    <message>
        <source>Fixing %v of %m</source>
        <translation>Song %v von %m wird behoben</translation>
    </message>
    <message>
        <source>%1 problems in %2 of %3 songs</source>
        <translation>%1 Probleme in %2 von %3 Songs</translation>
    </message>
    <message>
        <source>No findings are shown, so there is nothing to export.</source>
        <translation>Es werden keine Befunde angezeigt, daher gibt es nichts zu exportieren.</translation>
    </message>
    <message>
        <source>Export Findings</source>
        <translation>Befunde exportieren</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Cannot export the findings to %1.</source>
        <translation>Die Befunde können nicht nach %1 exportiert werden.</translation>
    </message>
    <message>
        <source>Exporting %1 findings to %2...</source>
        <translation>%1 Befunde werden nach %2 exportiert...</translation>
    </message>
    <message>
        <source>Exported %1 findings to %2</source>
        <translation>%1 Befunde nach %2 exportiert</translation>
    </message>
    <message>
        <source>Select the findings of the songs to upgrade.</source>
        <translation>Wählen Sie die Befunde der Songs aus, die aktualisiert werden sollen.</translation>
    </message>
    <message numerus="yes">
        <source>Upgrade %n song(s) to format 1.0.0? A backup of each is kept beside it.</source>
        <translation>
            <numerusform>%n Song auf Format 1.0.0 aktualisieren? Daneben wird eine Sicherungskopie abgelegt.</numerusform>
            <numerusform>%n Songs auf Format 1.0.0 aktualisieren? Neben jedem wird eine Sicherungskopie abgelegt.</numerusform>
        </translation>
    </message>
    <message>
        <source>- stored as UTF-8 without a byte-order mark, from its one encoding (a guessed one is shown first)
- #ENCODING removed
- #VERSION:1.0.0 as the first line
- relative timing made absolute
- #DUETSINGERP1 and #DUETSINGERP2 named #P1 and #P2
- #AUDIO added beside #MP3, with its value

Nothing else changes. A song that cannot be upgraded safely keeps its bytes, and its row says why.</source>
        <translation>- als UTF-8 ohne Byte-Order-Mark gespeichert, aus seiner bisherigen Kodierung (eine vermutete wird zuerst gezeigt)
- #ENCODING entfernt
- #VERSION:1.0.0 als erste Zeile
- relatives Timing in absolutes umgewandelt
- #DUETSINGERP1 und #DUETSINGERP2 in #P1 und #P2 umbenannt
- #AUDIO neben #MP3 ergänzt, mit demselben Wert

Sonst ändert sich nichts. Ein Song, der nicht sicher aktualisiert werden kann, behält seine Bytes, und seine Zeile nennt den Grund.</translation>
    </message>
</context>
<context>
    <name>melvo::frmMain</name>
    <message>
        <source>Melvo Studio cannot keep its settings; it works without them.</source>
        <translation>Melvo Studio kann seine Einstellungen nicht speichern; es arbeitet ohne sie weiter.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>The export to %1 was stopped; nothing was written.</source>
        <translation>Der Export nach %1 wurde gestoppt; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Cannot export the song list to %1.</source>
        <translation>Die Songliste kann nicht nach %1 exportiert werden.</translation>
    </message>
    <message>
        <source>Exporting %1 songs to %2... (Esc stops)</source>
        <translation>%1 Songs werden nach %2 exportiert... (Esc stoppt)</translation>
    </message>
    <message>
        <source>Exported 1 song to %1</source>
        <translation>1 Song nach %1 exportiert</translation>
    </message>
    <message>
        <source>Exported %1 songs to %2</source>
        <translation>%1 Songs nach %2 exportiert</translation>
    </message>
    <message>
        <source>melvoshelp.html</source>
        <extracomment>The file name of the help page in this language, beside the English melvoshelp.html</extracomment>
        <translation>melvoshelp_de.html</translation>
    </message>
    <message>
        <source>Opening the help page %1</source>
        <translation>Die Hilfeseite %1 wird geöffnet</translation>
    </message>
    <message>
        <source>No browser is set up to show the help page %1</source>
        <translation>Es ist kein Browser eingerichtet, der die Hilfeseite %1 anzeigen kann</translation>
    </message>
    <message>
        <source>Cannot read the settings file.</source>
        <translation>Die Einstellungsdatei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Cannot save the settings.</source>
        <translation>Die Einstellungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Show / Hide Song File List</source>
        <translation>Songliste ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show BPM Calculator</source>
        <translation>BPM-Rechner anzeigen</translation>
    </message>
    <message>
        <source>Export Song List</source>
        <translation>Songliste exportieren</translation>
    </message>
    <message>
        <source>Filter songs: words, &quot;a phrase&quot;, field:value (%1), year:1980..1989, bpm:&lt;100, -word to leave out (Ctrl+F)</source>
        <translation>Songs filtern: Wörter, „eine Wortgruppe“, Feld:Wert (%1), year:1980..1989, bpm:&lt;100, -Wort zum Ausschließen (Strg+F)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Filter songs</source>
        <translation>Songs filtern</translation>
    </message>
    <message>
        <source>Filter Songs</source>
        <translation>Songs filtern</translation>
    </message>
</context>
<context>
    <name>melvo::frmResponse</name>
    <message>
        <source>Response</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Validation report</source>
        <translation>Validierungsbericht</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>melvo::frmTxtViewer</name>
    <message>
        <source>TxtView</source>
        <translation>Textansicht</translation>
    </message>
    <message>
        <source>Song text</source>
        <translation>Songtext</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cannot open the song file %1.</source>
        <translation>Die Songdatei %1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>TxtView : %1</source>
        <translation>Textansicht : %1</translation>
    </message>
    <message>
        <source>%1 was not saved; your text is still in the viewer.</source>
        <translation>%1 wurde nicht gespeichert; Ihr Text ist noch in der Textansicht.</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
</TS>
