#!/usr/bin/env python3
"""Writes data/Lang.ini: the catalogue of every text the program shows, in the
key form the translator looks up (variable parts as #0#, #1#, ...; escaped),
and its French and German translations.

The translations are stored in plain UTF-8, which the translator reads as it
is (only "%" and "+" would need writing as "%%" and "%2B").

Run from the repository root:  python3 lang/make_lang_ini.py
"""
import os
import sys

LANGUAGES = ["Deutsch", "Français"]

# (source text in key form, French, German)
TEXTS = [
    # main window
    ("Number Lotora", "Number Lotora", "Number Lotora"),
    ("balls waiting to be dropped", "boules qui attendent d'être lâchées", "Kugeln, die auf den Einwurf warten"),
    ("drag the mouse to change release angle", "faites glisser la souris pour changer l'angle de lâcher",
     "Maus ziehen, um den Abwurfwinkel zu ändern"),
    ("picked numbers", "numéros tirés", "gezogene Zahlen"),
    ("balls that have been dropped", "boules déjà lâchées", "bereits eingeworfene Kugeln"),
    ("About...", "À propos...", "Über..."),
    ("Whats it all about then Alfie?", "Alors, de quoi s'agit-il ?", "Worum geht's hier eigentlich?"),
    ("Quit", "Quitter", "Beenden"),
    ("&Options", "&Options", "&Optionen"),
    ("Customise the way lotora behaves", "Personnaliser le comportement de lotora", "Verhalten von lotora anpassen"),
    ("Go", "Lancer", "Los"),
    ("Starts the machine rolling", "Met la machine en marche", "Setzt die Maschine in Gang"),
    ("Full screen", "Plein écran", "Vollbild"),
    ("Fill the whole screen, or go back to a window (F11)",
     "Remplir tout l'écran, ou revenir à une fenêtre (F11)",
     "Den ganzen Bildschirm füllen oder zurück zum Fenster (F11)"),
    ('Press "Go" to start the machine', "Appuyez sur « Lancer » pour démarrer la machine",
     "Drücken Sie „Los“, um die Maschine zu starten"),
    ("useful messages", "messages utiles", "nützliche Meldungen"),
    ("&Go", "&Lancer", "&Los"),
    ("&Stop", "&Arrêter", "&Stopp"),
    # pick workflow
    ('Press "Go" to pick again', "Appuyez sur « Lancer » pour un nouveau tirage",
     "Drücken Sie „Los“ für eine neue Ziehung"),
    ("Machine is warming up", "La machine chauffe", "Die Maschine wärmt sich auf"),
    ("All available balls have been dropped. Getting ready to pick.",
     "Toutes les boules disponibles sont lâchées. Préparation du tirage.",
     "Alle verfügbaren Kugeln sind eingeworfen. Die Ziehung wird vorbereitet."),
    ("#0# Balls will be selected shortly", "#0# boules vont bientôt être tirées", "Gleich werden #0# Kugeln gezogen"),
    ("ball selected ... please wait", "boule tirée ... veuillez patienter", "Kugel gezogen ... bitte warten"),
    ("Picked ball number #0#", "Boule tirée : #0#", "Gezogene Kugel: #0#"),
    ("still another #0# to go", "encore #0# à tirer", "noch #0# zu ziehen"),
    ("Sequence #0# initiated", "Séquence #0# lancée", "Sequenz #0# gestartet"),
    ("End of sequences reached.. too soon, continuing to pick numbers",
     "Fin des séquences atteinte trop tôt, le tirage continue",
     "Ende der Sequenzen zu früh erreicht, die Ziehung geht weiter"),
    ("continuing to pick numbers until you click on Stop",
     "le tirage continue jusqu'à ce que vous cliquiez sur « Arrêter »",
     "Es wird weiter gezogen, bis Sie auf „Stopp“ klicken"),
    ("Removed picked numbers", "Numéros tirés retirés", "Gezogene Zahlen entfernt"),
    ("numbers (#0#) copied to paste buffer", "numéros (#0#) copiés dans le presse-papiers",
     "Zahlen (#0#) in die Zwischenablage kopiert"),
    ("No numbers picked yet!!!!", "Aucun numéro n'a encore été tiré !!!!", "Noch keine Zahlen gezogen!!!!"),
    ("I'm Busy !!!!", "Je suis occupé !!!!", "Ich bin beschäftigt!!!!"),
    ("Please wait until I tell you balls will be selected shortly!!!!",
     "Attendez que j'annonce le tirage des boules !!!!",
     "Bitte warten Sie, bis ich die Ziehung ankündige!!!!"),
    ("Stop the machine", "Arrêter la machine", "Maschine anhalten"),
    ("not enough balls left, stopping", "Il ne reste plus assez de boules, le tirage s'arrête",
     "Nicht mehr genug Kugeln übrig, die Ziehung wird beendet"),
    ("Picking ticket #0# of #1#", "Tirage du ticket #0# sur #1#", "Ziehung von Schein #0# von #1#"),
    ("Quick pick", "Rapide", "Schnell"),
    ("Picks at once: the same machine, run without showing its frames",
     "Tire tout de suite : la même machine, sans afficher ses images",
     "Zieht sofort: dieselbe Maschine, ohne ihre Bilder zu zeigen"),
    # picked-numbers window
    ("Picked Numbers:", "Numéros tirés :", "Gezogene Zahlen:"),
    ("numbers have been copied to clipboard", "les numéros ont été copiés dans le presse-papiers",
     "Die Zahlen wurden in die Zwischenablage kopiert"),
    ("Picked Numbers", "Numéros tirés", "Gezogene Zahlen"),
    # options dialog, frame and bottom bar
    ("Lotora Options", "Options de Lotora", "Lotora-Optionen"),
    ("Selection", "Sélection", "Auswahl"),
    ("Options", "Options", "Optionen"),
    ("Sequences", "Séquences", "Sequenzen"),
    ("Use sequences", "Utiliser les séquences", "Sequenzen verwenden"),
    ("use sequences to pick numbers", "tirer les numéros selon des séquences", "Zahlen nach Sequenzen ziehen"),
    ("Revert", "Rétablir", "Zurücksetzen"),
    ("revert to previously saved values", "revenir aux valeurs enregistrées", "zu den gespeicherten Werten zurückkehren"),
    ("Cancel", "Annuler", "Abbrechen"),
    ("revert to previously saved values and close", "revenir aux valeurs enregistrées et fermer",
     "zu den gespeicherten Werten zurückkehren und schließen"),
    ("OK", "OK", "OK"),
    ("Save the changes and return to lotora", "Enregistrer les modifications et revenir à lotora",
     "Änderungen speichern und zu lotora zurückkehren"),
    # options dialog, selection page
    ("Click to toggle the number", "Cliquez pour activer ou désactiver le numéro",
     "Klicken, um die Zahl ein- oder auszuschalten"),
    ("No", "N°", "Nr."),
    ("&Evens", "&Pairs", "&Gerade"),
    ("turn off all even numbers", "désactiver tous les numéros pairs", "alle geraden Zahlen ausschalten"),
    ("&Odds", "I&mpairs", "&Ungerade"),
    ("Turn off all odd numbers", "Désactiver tous les numéros impairs", "Alle ungeraden Zahlen ausschalten"),
    ("number for the min/max buttons", "numéro pour les boutons Min et Max", "Zahl für die Schaltflächen Min und Max"),
    ("M&in", "M&in", "M&in"),
    ("turns off all numbers lower than  selected", "désactive tous les numéros inférieurs à celui indiqué",
     "schaltet alle Zahlen unter der angegebenen aus"),
    ("M&ax", "M&ax", "M&ax"),
    ("turns off all numbers higher than selected", "désactive tous les numéros supérieurs à celui indiqué",
     "schaltet alle Zahlen über der angegebenen aus"),
    ("Select", "Tirer", "Ziehe"),
    ("Numbers", "numéros", "Zahlen"),
    ("numbers start at zero", "les numéros commencent à zéro", "Zahlen beginnen bei null"),
    ("make ball number 0 available", "mettre la boule 0 en jeu", "Kugel Nummer 0 zulassen"),
    ("Ticket columns", "Colonnes du ticket", "Spalten des Scheins"),
    ("Animation Interval", "Intervalle d'animation", "Animationsintervall"),
    ("Ball Size", "Taille des boules", "Kugelgröße"),
    ("gap after picking", "Pause après un tirage", "Pause nach dem Ziehen"),
    ("Pick window", "Fenêtre de tirage", "Ziehungsfenster"),
    ("Gravity", "Gravité", "Schwerkraft"),
    ("Turn on all numbers", "Activer tous les numéros", "Alle Zahlen einschalten"),
    ("turn on all numbers", "activer tous les numéros", "alle Zahlen einschalten"),
    ("Profile", "Profil", "Profil"),
    ("click to save selected profile", "cliquez pour enregistrer le profil choisi",
     "Klicken, um das gewählte Profil zu speichern"),
    ("choose the profile name", "choisissez le nom du profil", "Namen des Profils wählen"),
    ("start picking when all balls dropped", "tirer quand toutes les boules sont lâchées",
     "Ziehung erst beginnen, wenn alle Kugeln eingeworfen sind"),
    ("Saved", "Enregistré", "Gespeichert"),
    ("Tickets", "Tickets", "Scheine"),
    ("how many tickets one Go picks, one after another",
     "combien de tickets un « Lancer » tire, l'un après l'autre", "wie viele Scheine ein „Los“ nacheinander zieht"),
    # options dialog, options page
    ("Sort selected numbers in numerical order", "Trier les numéros tirés par ordre croissant",
     "Gezogene Zahlen der Größe nach sortieren"),
    ("sorts numbers into numerical order", "trie les numéros par ordre croissant", "sortiert die Zahlen der Größe nach"),
    ("Give balls a random Kick when dropped", "Donner une impulsion au hasard aux boules lâchées",
     "Eingeworfenen Kugeln einen zufälligen Stoß geben"),
    ("add extra randomness to the picking", "ajoute du hasard au tirage", "bringt mehr Zufall in die Ziehung"),
    ("allow randomness - keep it real", "laisser faire le hasard – comme en vrai", "Zufall zulassen – wie im echten Leben"),
    ("shiny pretty balls", "jolies boules brillantes", "schöne glänzende Kugeln"),
    ("use better graphics", "utiliser des graphismes plus soignés", "schönere Grafik verwenden"),
    ("keep picking continuously", "tirer en continu", "ununterbrochen weiterziehen"),
    ("pick numbers continuously", "tirer des numéros sans arrêt", "Zahlen ohne Pause ziehen"),
    ("Shhhh, keep it quiet!", "Chut, pas de bruit !", "Pssst, bitte leise!"),
    ("turn off sounds", "couper les sons", "Töne ausschalten"),
    ("Choose Language", "Choisir la langue", "Sprache wählen"),
    ("select the language for lotora", "choisissez la langue de lotora", "Sprache für lotora auswählen"),
    ("machine tubes", "tubes de la machine", "Röhren der Maschine"),
    ("remove picked balls when picking again", "retirer les boules tirées au tirage suivant",
     "gezogene Kugeln beim nächsten Ziehen herausnehmen"),
    ("dont keep putting the balls back", "ne pas remettre les boules dans la machine",
     "die Kugeln nicht wieder zurücklegen"),
    ("show numbers on balls in the machine", "afficher les numéros sur les boules de la machine",
     "Zahlen auf den Kugeln in der Maschine zeigen"),
    ("load background  images from", "charger les images de fond depuis", "Hintergrundbilder laden aus"),
    ("show pictures behind the balls", "afficher des images derrière les boules", "Bilder hinter den Kugeln zeigen"),
    ("...", "...", "..."),
    ("Where can I find pictures?", "Où trouver les images ?", "Wo finde ich Bilder?"),
    ("speed of image change", "cadence des images", "Tempo des Bildwechsels"),
    ("how to drop balls", "ordre de lâcher", "Reihenfolge des Einwurfs"),
    ("control how the balls are released", "choisir comment les boules sont lâchées",
     "festlegen, wie die Kugeln eingeworfen werden"),
    ("balls drop in a new random order while randomness is on, so that every number has the same chance",
     "les boules tombent dans un nouvel ordre au hasard tant que le hasard est activé, "
     "pour que chaque numéro ait la même chance",
     "solange der Zufall eingeschaltet ist, fallen die Kugeln jedes Mal in neuer zufälliger Reihenfolge, "
     "damit jede Zahl die gleiche Chance hat"),
    ("pace of the machine", "allure de la machine", "Tempo der Maschine"),
    ("physics steps the machine runs a frame: x8 picks eight times as fast",
     "pas de physique par image : x8 tire huit fois plus vite", "Physikschritte je Bild: x8 zieht achtmal so schnell"),
    # options dialog, sequences page
    ("balls", "boules", "Kugeln"),
    ("number of balls", "nombre de boules", "Anzahl der Kugeln"),
    ("selection", "sélection", "Auswahl"),
    ("selection type", "type de sélection", "Art der Auswahl"),
    ("reuse", "réutiliser", "erneut"),
    ("sort", "trier", "ordnen"),
    ("name", "nom", "Name"),
    (">>", ">>", ">>"),
    ("Replace", "Remplacer", "Ersetzen"),
    ("New", "Nouveau", "Neu"),
    ("Delete", "Supprimer", "Löschen"),
    ("You dont seem to have enough colours for rendered balls.",
     "Votre écran ne semble pas avoir assez de couleurs pour les boules en relief.",
     "Ihr Bildschirm scheint nicht genug Farben für die plastischen Kugeln zu haben."),
    ("Continue anyway?", "Continuer quand même ?", "Trotzdem fortfahren?"),
    ("please restart the application for the language choice to take effect",
     "veuillez redémarrer l'application pour que le choix de la langue prenne effet",
     "Bitte starten Sie das Programm neu, damit die Sprachwahl wirksam wird"),
    ("Please select how many balls in this sequence", "Veuillez choisir le nombre de boules de cette séquence",
     "Bitte wählen Sie, wie viele Kugeln diese Sequenz zieht"),
    ("PLease select a sequence type", "Veuillez choisir un type de séquence", "Bitte wählen Sie die Art der Sequenz"),
    ("Please select an item to replace", "Veuillez choisir l'élément à remplacer",
     "Bitte wählen Sie den Eintrag, der ersetzt werden soll"),
    ("Please select the two numbers that mark your range",
     "Veuillez choisir les deux numéros qui bornent votre plage",
     "Bitte wählen Sie die zwei Zahlen, die Ihren Bereich begrenzen"),
    ("You must select more numbers", "Vous devez choisir davantage de numéros", "Sie müssen mehr Zahlen auswählen"),
    ("This profile name cannot be used. A profile name must not be empty, must not begin or end "
     "with a blank, must not contain =, [ or ] and must not begin with ; or / or !",
     "Ce nom de profil ne peut pas être utilisé. Un nom de profil ne doit pas être vide, ne doit "
     "ni commencer ni finir par un espace, ne doit contenir ni =, ni [, ni ] et ne doit pas "
     "commencer par ; / ou !",
     "Dieser Profilname kann nicht verwendet werden. Ein Profilname darf nicht leer sein, weder "
     "mit einem Leerzeichen beginnen noch damit enden, weder =, [ noch ] enthalten und nicht "
     "mit ;, / oder ! beginnen."),
    ("Nothing selected to delete", "Aucun élément choisi à supprimer", "Nichts zum Löschen ausgewählt"),
    # settings that cannot be used, damaged or unsaved files
    ("#0# input tubes do not fit across the drum with ball size #1#",
     "#0# tubes d'entrée ne tiennent pas sur le tambour avec la taille de boule #1#",
     "#0# Einwurfröhren passen bei Kugelgröße #1# nicht über die Trommel"),
    ("Choose fewer input tubes or a smaller ball size.",
     "Choisissez moins de tubes d'entrée ou une taille de boule plus petite.",
     "Wählen Sie weniger Einwurfröhren oder eine kleinere Kugelgröße."),
    ("#0# input tubes are used instead.", "#0# tubes d'entrée sont utilisés à la place.",
     "Stattdessen werden #0# Einwurfröhren verwendet."),
    ("The settings file #0# is damaged at line #1#: #2#",
     "Le fichier de réglages #0# est endommagé à la ligne #1# : #2#",
     "Die Einstellungsdatei #0# ist in Zeile #1# beschädigt: #2#"),
    ("The settings file #0# is damaged: #1#", "Le fichier de réglages #0# est endommagé : #1#",
     "Die Einstellungsdatei #0# ist beschädigt: #1#"),
    ("The program goes on with the settings it could read and the defaults for the rest.",
     "Le programme continue avec les réglages qu'il a pu lire et les valeurs par défaut pour le reste.",
     "Das Programm arbeitet mit den lesbaren Einstellungen und für den Rest mit den Standardwerten weiter."),
    ("No copy of the damaged file could be made, so it will not be replaced.",
     "Aucune copie du fichier endommagé n'a pu être faite, il ne sera donc pas remplacé.",
     "Von der beschädigten Datei konnte keine Kopie angelegt werden, daher wird sie nicht ersetzt."),
    ("The damaged file was kept as #0#", "Le fichier endommagé a été conservé sous #0#",
     "Die beschädigte Datei wurde als #0# aufbewahrt"),
    ("The file #0# could not be saved: it or its folder is read only",
     "Le fichier #0# n'a pas pu être enregistré : lui ou son dossier est en lecture seule",
     "Die Datei #0# konnte nicht gespeichert werden: sie oder ihr Ordner ist schreibgeschützt"),
    ("The file #0# could not be saved: the disk is full",
     "Le fichier #0# n'a pas pu être enregistré : le disque est plein",
     "Die Datei #0# konnte nicht gespeichert werden: der Datenträger ist voll"),
    ("The file #0# could not be saved: its folder does not exist",
     "Le fichier #0# n'a pas pu être enregistré : son dossier n'existe pas",
     "Die Datei #0# konnte nicht gespeichert werden: ihr Ordner existiert nicht"),
    ("The file #0# could not be saved: input/output error",
     "Le fichier #0# n'a pas pu être enregistré : erreur d'entrée/sortie",
     "Die Datei #0# konnte nicht gespeichert werden: Ein-/Ausgabefehler"),
    ("The file #0# was not saved: it is damaged, and saving it would lose what follows the damaged line",
     "Le fichier #0# n'a pas été enregistré : il est endommagé, et l'enregistrer ferait perdre ce qui suit la ligne endommagée",
     "Die Datei #0# wurde nicht gespeichert: sie ist beschädigt, und beim Speichern ginge verloren, was auf die beschädigte Zeile folgt"),
    ("The file #0# was not saved: it is damaged and no copy of it could be kept",
     "Le fichier #0# n'a pas été enregistré : il est endommagé et aucune copie n'a pu en être gardée",
     "Die Datei #0# wurde nicht gespeichert: sie ist beschädigt und es konnte keine Kopie angelegt werden"),
    # help
    ("unable to file help file: #0#", "fichier d'aide introuvable : #0#", "Hilfedatei nicht gefunden: #0#"),
    ("application may not have been installed correctly", "l'application n'a peut-être pas été installée correctement",
     "Das Programm wurde möglicherweise nicht richtig installiert"),
    # about box
    ("About", "À propos", "Über"),
    ("Close", "Fermer", "Schließen"),
    ("Version #0#", "Version #0#", "Version #0#"),
    ("Copyright (c) 2026 #0#", "Copyright (c) 2026 #0#", "Copyright (c) 2026 #0#"),
    ("Terms of use", "Conditions d'utilisation", "Nutzungsbedingungen"),
    ("This program picks numbers at random for your entertainment. It does not know, "
     "predict or improve the results of any lottery or game, and no pick it makes is more "
     "likely to win than any other.",
     "Ce programme tire des numéros au hasard pour votre divertissement. Il ne connaît pas, "
     "ne prédit pas et n'améliore pas les résultats d'une loterie ou d'un jeu, quels qu'ils "
     "soient, et aucun de ses tirages n'a plus de chances de gagner qu'un autre.",
     "Dieses Programm zieht zu Ihrer Unterhaltung Zahlen nach dem Zufallsprinzip. Es kennt "
     "die Ergebnisse von Lotterien oder Spielen nicht, sagt sie nicht voraus und verbessert "
     "sie nicht; keine seiner Ziehungen hat bessere Gewinnchancen als eine andere."),
    ("You may use this program free of charge and give unchanged copies of it to others, "
     "as long as you do not charge for it and do not remove this notice.",
     "Vous pouvez utiliser ce programme gratuitement et en donner des copies non modifiées "
     "à d'autres personnes, à condition de ne pas les faire payer et de ne pas retirer cet avis.",
     "Sie dürfen dieses Programm kostenlos nutzen und unveränderte Kopien davon an andere "
     "weitergeben, solange Sie kein Geld dafür verlangen und diesen Hinweis nicht entfernen."),
    ("If you take part in a lottery, please play responsibly, only with money you can afford "
     "to lose, and only where the law allows it.",
     "Si vous participez à une loterie, jouez de manière responsable, uniquement avec de "
     "l'argent que vous pouvez vous permettre de perdre, et seulement là où la loi l'autorise.",
     "Wenn Sie an einer Lotterie teilnehmen, spielen Sie bitte verantwortungsvoll, nur mit "
     "Geld, dessen Verlust Sie sich leisten können, und nur dort, wo es gesetzlich erlaubt ist."),
    ("Disclaimer of warranty", "Exclusion de garantie", "Gewährleistungsausschluss"),
    ('THIS PROGRAM IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, '
     "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
     "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
     "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
     "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE PROGRAM OR THE USE OR OTHER "
     "DEALINGS IN THE PROGRAM.",
     "CE PROGRAMME EST FOURNI « EN L'ÉTAT », SANS GARANTIE D'AUCUNE SORTE, EXPRESSE OU "
     "IMPLICITE, Y COMPRIS, MAIS SANS S'Y LIMITER, LES GARANTIES DE QUALITÉ MARCHANDE, "
     "D'ADÉQUATION À UN USAGE PARTICULIER ET D'ABSENCE DE CONTREFAÇON. EN AUCUN CAS LES "
     "AUTEURS OU LES TITULAIRES DES DROITS D'AUTEUR NE POURRONT ÊTRE TENUS RESPONSABLES DE "
     "TOUTE RÉCLAMATION, DE TOUT DOMMAGE OU DE TOUTE AUTRE RESPONSABILITÉ, QUE CE SOIT DANS "
     "LE CADRE D'UNE ACTION CONTRACTUELLE, DÉLICTUELLE OU AUTRE, DÉCOULANT DU PROGRAMME, DE "
     "SON UTILISATION OU D'AUTRES OPÉRATIONS QUI S'Y RAPPORTENT, OU EN LIEN AVEC CEUX-CI.",
     "DIESES PROGRAMM WIRD OHNE MÄNGELGEWÄHR („WIE BESEHEN“) ZUR VERFÜGUNG GESTELLT, OHNE "
     "JEGLICHE AUSDRÜCKLICHE ODER STILLSCHWEIGENDE GEWÄHRLEISTUNG, EINSCHLIESSLICH, ABER NICHT "
     "BESCHRÄNKT AUF DIE GEWÄHRLEISTUNG DER MARKTGÄNGIGKEIT, DER EIGNUNG FÜR EINEN BESTIMMTEN "
     "ZWECK UND DER NICHTVERLETZUNG VON RECHTEN DRITTER. IN KEINEM FALL HAFTEN DIE AUTOREN "
     "ODER RECHTEINHABER FÜR ANSPRÜCHE, SCHÄDEN ODER SONSTIGE VERPFLICHTUNGEN, OB AUS "
     "VERTRAG, UNERLAUBTER HANDLUNG ODER AUF ANDERE WEISE, DIE SICH AUS DEM PROGRAMM, SEINER "
     "NUTZUNG ODER DEM SONSTIGEN UMGANG DAMIT ERGEBEN ODER DAMIT IN ZUSAMMENHANG STEHEN."),
    ("sorry credits screen not yet developed", "désolé, l'écran des remerciements n'existe pas encore",
     "Leider gibt es die Seite mit den Mitwirkenden noch nicht"),
    # games: bonus balls, the kept history, game formats
    ("Picked bonus ball number #0#", "Boule complémentaire tirée : #0#", "Gezogene Zusatzkugel: #0#"),
    ("Save as CSV...", "Enregistrer en CSV...", "Als CSV speichern..."),
    ("Copy", "Copier", "Kopieren"),
    ("Clear", "Effacer", "Leeren"),
    ("Clear the history of picked numbers?", "Effacer l'historique des numéros tirés ?",
     "Den Verlauf der gezogenen Zahlen löschen?"),
    ("The history of picks #0# could not be read (#1#).", "L'historique des tirages #0# n'a pas pu être lu (#1#).",
     "Der Ziehungsverlauf #0# konnte nicht gelesen werden (#1#)."),
    ("It was set aside as #0#; a new history is started.",
     "Il a été mis de côté sous le nom #0# ; un nouvel historique commence.",
     "Er wurde als #0# beiseitegelegt; ein neuer Verlauf wird begonnen."),
    ("line #0#", "ligne #0#", "Zeile #0#"),
    ("not a history of picked numbers", "ce n'est pas un historique de numéros tirés",
     "kein Verlauf gezogener Zahlen"),
    ("not a row of picked numbers", "ce n'est pas une ligne de numéros tirés", "keine Zeile gezogener Zahlen"),
    ("a quote that is never closed", "un guillemet jamais fermé", "ein nie geschlossenes Anführungszeichen"),
    ("a quote inside a field", "un guillemet au milieu d'un champ", "ein Anführungszeichen mitten in einem Feld"),
    ("text after a closing quote", "du texte après un guillemet fermant",
     "Text nach einem schließenden Anführungszeichen"),
    ("a row that is too long", "une ligne trop longue", "eine zu lange Zeile"),
    ("cannot be read", "illisible", "nicht lesbar"),
    ("not a file", "ce n'est pas un fichier", "keine Datei"),
    ("The pick could not be added to the history #0#.", "Le tirage n'a pas pu être ajouté à l'historique #0#.",
     "Die Ziehung konnte nicht in den Verlauf #0# aufgenommen werden."),
    ("The file #0# could not be saved.", "Le fichier #0# n'a pas pu être enregistré.",
     "Die Datei #0# konnte nicht gespeichert werden."),
    ("The history #0# could not be cleared.", "L'historique #0# n'a pas pu être effacé.",
     "Der Verlauf #0# konnte nicht geleert werden."),
    ("New from game...", "Nouveau d'après un jeu...", "Neu nach Spiel..."),
    ("make a new profile for a game format", "créer un profil pour une formule de jeu",
     "ein neues Profil für eine Spielform anlegen"),
    # a damaged language file
    ("The language file #0# is damaged at line #1#: #2#",
     "Le fichier de langue #0# est endommagé à la ligne #1# : #2#",
     "Die Sprachdatei #0# ist in Zeile #1# beschädigt: #2#"),
    ("The language file #0# is damaged: #1#", "Le fichier de langue #0# est endommagé : #1#",
     "Die Sprachdatei #0# ist beschädigt: #1#"),
    ("The program goes on with the texts it could read and does not change the file.",
     "Le programme continue avec les textes qu'il a pu lire et ne modifie pas le fichier.",
     "Das Programm arbeitet mit den lesbaren Texten weiter und ändert die Datei nicht."),
    # names a screen reader speaks for controls without a caption
    ("highest number in play", "plus grand numéro en jeu", "höchste Zahl im Spiel"),
    # a second start finds a first copy that does not answer
    ("Number Lotora (process #0#) is already running with #1# but is not responding; "
     "end it or let it go on, then start again",
     "Number Lotora (processus #0#) est déjà lancé avec #1# mais ne répond pas ; "
     "arrêtez-le ou laissez-le continuer, puis relancez-le",
     "Number Lotora (Prozess #0#) läuft bereits mit #1#, reagiert aber nicht; "
     "beenden Sie es oder lassen Sie es weiterlaufen, dann starten Sie es erneut"),
    # official draws the user enters, and the statistics of picks
    ("Type the numbers of the draw, for example #0#.", "Tapez les numéros du tirage officiel, par exemple #0#.",
     "Geben Sie die Zahlen der offiziellen Ziehung ein, zum Beispiel #0#."),
    ("#0# is not a number.", "#0# n'est pas un nombre.", "#0# ist keine Zahl."),
    ("#0# is not a date; type it as year-month-day, for example #1#.",
     "#0# n'est pas une date ; tapez-la sous la forme année-mois-jour, par exemple #1#.",
     "#0# ist kein Datum; geben Sie es als Jahr-Monat-Tag ein, zum Beispiel #1#."),
    ("Type one date only.", "Tapez une seule date.", "Geben Sie nur ein Datum ein."),
    ("This game has #0# groups of numbers, joined by \"+\"; #1# were typed.",
     "Ce jeu a #0# groupes de numéros, reliés par « + » ; #1# ont été tapés.",
     "Dieses Spiel hat #0# Zahlengruppen, verbunden durch „+“; eingegeben wurden #1#."),
    ("The main numbers need #0# numbers, not #1#.", "Il faut #0# numéros principaux, pas #1#.",
     "Die Hauptzahlen brauchen #0# Zahlen, nicht #1#."),
    ("The bonus numbers need #0# numbers, not #1#.", "Il faut #0# numéros complémentaires, pas #1#.",
     "Die Zusatzzahlen brauchen #0# Zahlen, nicht #1#."),
    ("Bonus group #0# needs #1# numbers, not #2#.", "Le groupe complémentaire #0# demande #1# numéros, pas #2#.",
     "Die Zusatzgruppe #0# braucht #1# Zahlen, nicht #2#."),
    ("#0# is not one of the main numbers (#1# to #2#).",
     "#0# ne fait pas partie des numéros principaux (#1# à #2#).",
     "#0# gehört nicht zu den Hauptzahlen (#1# bis #2#)."),
    ("#0# is not one of the bonus numbers (#1# to #2#).",
     "#0# ne fait pas partie des numéros complémentaires (#1# à #2#).",
     "#0# gehört nicht zu den Zusatzzahlen (#1# bis #2#)."),
    ("#0# is not one of bonus group #1# (#2# to #3#).",
     "#0# ne fait pas partie du groupe complémentaire #1# (#2# à #3#).",
     "#0# gehört nicht zur Zusatzgruppe #1# (#2# bis #3#)."),
    ("#0# is there twice.", "#0# figure deux fois.", "#0# kommt zweimal vor."),
    ("not a list of draws", "ce n'est pas une liste de tirages officiels", "keine Liste offizieller Ziehungen"),
    ("not a row of a draw", "ce n'est pas une ligne de tirage officiel", "keine Zeile einer offiziellen Ziehung"),
    ("Too few picks yet to tell whether the numbers come up evenly.",
     "Pas encore assez de tirages pour dire si les numéros sortent de façon égale.",
     "Noch zu wenige Ziehungen, um zu sagen, ob die Zahlen gleichmäßig kommen."),
    ("The numbers come up as even as chance would give.",
     "Les numéros sortent de façon aussi égale que le hasard le voudrait.",
     "Die Zahlen kommen so gleichmäßig, wie es der Zufall ergibt."),
    ("Some numbers come up more often than others: uneven beyond chance.",
     "Certains numéros sortent plus souvent que d'autres : plus inégal que le hasard ne le voudrait.",
     "Manche Zahlen kommen öfter als andere: ungleichmäßiger, als es der Zufall ergäbe."),
    # The history window: the history on demand, draws, statistics.
    ("&History", "&Historique", "&Verlauf"),
    ("The picks kept so far, draws and statistics (Ctrl+H)",
     "Les tirages gardés jusqu'ici, les tirages officiels et les statistiques (Ctrl+H)",
     "Die bisher behaltenen Tipps, offizielle Ziehungen und Statistik (Strg+H)"),
    ("&Balls", "&Boules", "&Kugeln"),
    ("Date and time", "Date et heure", "Datum und Uhrzeit"),
    ("Hits", "Trouvés", "Treffer"),
    ("History of picks", "Historique des tirages", "Verlauf der Tipps"),
    ("Entered draws", "Tirages officiels saisis", "Eingegebene Ziehungen"),
    ("Re&move draw", "&Retirer le tirage", "Ziehung ent&fernen"),
    ("Dra&ws", "Tirages &officiels", "&Ziehungen"),
    ("S&tatistics", "S&tatistiques", "S&tatistik"),
    ("&Enter draw...", "&Saisir un tirage...", "Ziehung &eingeben..."),
    ("Enter draw...", "Saisir un tirage...", "Ziehung eingeben..."),
    ("&Delete", "Supprimer (&D)", "&Löschen"),
    ("Main numbers: how often each was picked (#0# picks)",
     "Numéros principaux : combien de fois chacun est sorti (#0# tirages)",
     "Hauptzahlen: wie oft jede getippt wurde (#0# Tipps)"),
    ("Bonus numbers #0#: how often each was picked (#1# picks)",
     "Numéros bonus #0# : combien de fois chacun est sorti (#1# tirages)",
     "Zusatzzahlen #0#: wie oft jede getippt wurde (#1# Tipps)"),
    ("Not picked for longest: #0#", "Pas sortis depuis le plus longtemps : #0#", "Am längsten nicht getippt: #0#"),
    ("The numbers of the draw, for example #0#:", "Les numéros du tirage, par exemple #0# :",
     "Die Zahlen der Ziehung, zum Beispiel #0#:"),
    ("Numbers of the draw", "Numéros du tirage", "Zahlen der Ziehung"),
    ("Date of the draw:", "Date du tirage :", "Datum der Ziehung:"),
    ("Date of the draw", "Date du tirage", "Datum der Ziehung"),
    ("Delete the #0# selected picks from the history?", "Supprimer de l'historique les #0# tirages choisis ?",
     "Die #0# gewählten Tipps aus dem Verlauf löschen?"),
    ("The history #0# could not be changed.", "L'historique #0# n'a pas pu être modifié.",
     "Der Verlauf #0# konnte nicht geändert werden."),
    ("The draw could not be added to #0#.", "Le tirage n'a pas pu être ajouté à #0#.",
     "Die Ziehung konnte nicht zu #0# hinzugefügt werden."),
    ("Remove the draw of #0#?", "Retirer le tirage du #0# ?", "Die Ziehung vom #0# entfernen?"),
    ("The draws #0# could not be changed.", "Les tirages officiels #0# n'ont pas pu être modifiés.",
     "Die Ziehungen #0# konnten nicht geändert werden."),
    # replays, verify lines and printed tickets of logged picks
    ("This pick was logged without its record, so it cannot be replayed.",
     "Ce tirage a été noté sans son enregistrement : il ne peut pas être rejoué.",
     "Diese Ziehung wurde ohne ihre Aufzeichnung notiert und kann nicht wiederholt werden."),
    ("The record of this pick is damaged (#0#).", "L'enregistrement de ce tirage est endommagé (#0#).",
     "Die Aufzeichnung dieser Ziehung ist beschädigt (#0#)."),
    ("This pick was made by version #0# of the program; this is version #1#, which may pick otherwise.",
     "Ce tirage a été fait par la version #0# du programme ; celle-ci est la version #1#, qui peut tirer autrement.",
     "Diese Ziehung stammt von Version #0# des Programms; dies ist Version #1#, die anders ziehen kann."),
    ("This pick cannot be replayed (#0#).", "Ce tirage ne peut pas être rejoué (#0#).",
     "Diese Ziehung kann nicht wiederholt werden (#0#)."),
    ("Replay over: the same numbers as logged (#0#).", "Fin de la reprise : les mêmes numéros que notés (#0#).",
     "Wiederholung beendet: dieselben Zahlen wie notiert (#0#)."),
    ("Replay over: it gave #0#, but the log says #1#.",
     "Fin de la reprise : elle a donné #0#, mais le journal indique #1#.",
     "Wiederholung beendet: sie ergab #0#, notiert ist aber #1#."),
    ("Wait until the machine has stopped.", "Attendez que la machine soit arrêtée.",
     "Warten Sie, bis die Maschine angehalten hat."),
    ("Replay", "Reprise", "Wiederholung"),
    ("The replay was stopped.", "La reprise a été arrêtée.", "Die Wiederholung wurde angehalten."),
    ("&Replay", "&Rejouer", "&Wiederholen"),
    ("&Verify...", "&Vérifier...", "&Prüfen..."),
    ("Copy verify &line", "Copier la &ligne de vérification", "Prüf&zeile kopieren"),
    ("&Print...", "&Imprimer...", "&Drucken..."),
    ("Print preview...", "Aperçu avant impression...", "Druckvorschau..."),
    ("Save as PDF...", "Enregistrer en PDF...", "Als PDF speichern..."),
    ("Print...", "Imprimer...", "Drucken..."),
    ("Choose a logged pick first.", "Choisissez d'abord un tirage noté.", "Wählen Sie zuerst eine notierte Ziehung."),
    ("Replay the chosen pick in the machine", "Rejouer le tirage choisi dans la machine",
     "Die gewählte Ziehung in der Maschine wiederholen"),
    ("The verify line has been copied to the clipboard.",
     "La ligne de vérification a été copiée dans le presse-papiers.",
     "Die Prüfzeile wurde in die Zwischenablage kopiert."),
    ("Verify a pick", "Vérifier un tirage", "Eine Ziehung prüfen"),
    ("&Paste the verify line of a pick:", "&Collez la ligne de vérification d'un tirage :",
     "&Fügen Sie die Prüfzeile einer Ziehung ein:"),
    ("&Verify", "&Vérifier", "&Prüfen"),
    ("&Close", "&Fermer", "&Schließen"),
    ("Verdict", "Verdict", "Ergebnis"),
    ("The pick matches: it gives #0#.", "Le tirage correspond : il donne #0#.",
     "Die Ziehung stimmt: sie ergibt #0#."),
    ("The pick does not match: it gives #0#, the line says #1#.",
     "Le tirage ne correspond pas : il donne #0#, la ligne indique #1#.",
     "Die Ziehung stimmt nicht: sie ergibt #0#, die Zeile nennt #1#."),
    ("Ball #0#: the pick gives #1#, the line says #2#.", "Boule #0# : le tirage donne #1#, la ligne indique #2#.",
     "Kugel #0#: die Ziehung ergibt #1#, die Zeile nennt #2#."),
    ("This line was made by version #0# of the program; this is version #1#, which cannot check it. "
     "Check it with that version.",
     "Cette ligne a été faite par la version #0# du programme ; celle-ci est la version #1#, qui ne peut pas "
     "la vérifier. Vérifiez-la avec cette version.",
     "Diese Zeile stammt von Version #0# des Programms; dies ist Version #1#, die sie nicht prüfen kann. "
     "Prüfen Sie sie mit jener Version."),
    ("The line's pick cannot be run again (#0#).", "Le tirage de cette ligne ne peut pas être refait (#0#).",
     "Die Ziehung dieser Zeile kann nicht wiederholt werden (#0#)."),
    ("This is not a verify line (#0#).", "Ce n'est pas une ligne de vérification (#0#).",
     "Dies ist keine Prüfzeile (#0#)."),
    # windows that fit, bonus marks, window parts
    ("E&xit full screen", "&Quitter le plein écran", "Vollbild b&eenden"),
    ("main numbers", "numéros principaux", "Hauptzahlen"),
    ("bonus numbers", "numéros complémentaires", "Zusatzzahlen"),
    ("own balls", "ses propres boules", "eigene Kugeln"),
    ("pick only this rule's numbers; balls of earlier rules left in the drum are not picked",
     "ne tirer que les numéros de cette règle ; les boules des règles précédentes restées dans le tambour ne sont pas tirées",
     "nur die Zahlen dieser Regel ziehen; Kugeln früherer Regeln, die in der Trommel bleiben, werden nicht gezogen"),
]
SAFE = set(b".0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")


def escape(text):
    out = []
    for b in text.encode("utf-8"):
        if b == 0x20:
            out.append(" ")
        elif b == 0x25:
            out.append("%%")
        elif b in SAFE:
            out.append(chr(b))
        else:
            out.append("%%%02X" % b)
    return "".join(out)


def french(text):
    # French typography: a no-break space before ? ! : ; and inside « », so
    # that the sign never starts a line of its own.
    nbsp = "\u00a0"
    for sign in "?!:;":
        text = text.replace(" " + sign, nbsp + sign)
    return text.replace("« ", "«" + nbsp).replace(" »", nbsp + "»")


def plain(text):
    # Values are read unescaped: only "%" and "+" need their escaped form.
    return text.replace("%", "%%").replace("+", "%2B")


def section(name, pairs):
    # The language file is written sorted (case-insensitively) by the program.
    lines = ["[%s]" % name]
    for k, v in sorted(pairs, key=lambda kv: kv[0].lower()):
        lines.append("%s=%s" % (k, v))
    lines.append("")
    return lines


def main():
    seen = set()
    for src, fr, de in TEXTS:
        if src in seen:
            sys.exit("duplicate source text: %r" % src)
        seen.add(src)
        for t in (src, fr, de):
            if t != t.strip():
                sys.exit("blanks around %r" % t)
            if t.count("#") != src.count("#"):
                sys.exit("placeholders differ: %r" % t)
    default = [(str(i), escape(src)) for i, (src, _, _) in enumerate(TEXTS, 1)]
    default.append(("count", str(len(TEXTS))))
    fr = [(str(i), plain(french(t))) for i, (_, t, _) in enumerate(TEXTS, 1)]
    de = [(str(i), plain(t)) for i, (_, _, t) in enumerate(TEXTS, 1)]
    lines = []
    lines += section("Config", [("language", "DEFAULT")])
    lines += section("DEFAULT", default)
    lines += section("Deutsch", de)
    lines += section("Français", fr)
    lines += section("LANGUAGES", [("DEFAULT", "1")] + [(l, "1") for l in LANGUAGES])
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "data", "Lang.ini"), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("utf-8"))


if __name__ == "__main__":
    main()
