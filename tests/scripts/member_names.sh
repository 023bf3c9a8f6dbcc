#!/usr/bin/env bash
# One naming style for data members: a data member that is not public
# (private or protected) is lowerCamelCase with a trailing underscore
# (mode_, nSlots_); public fields stay bare; no member keeps the old F prefix
# (FMode). Names the program's design gives to the form's components and to
# the machine's documented fields keep their given spelling (KEEP below).
#
# The scan reads every C++ source and header, drops comments, string literals
# and preprocessor lines, follows the braces of namespaces and classes and the
# access labels, and looks at the declarations directly in a class body:
# members of classes local to a function body are not seen, static members are
# not checked for the underscore (constants keep their names).
#
#   member_names.sh <build> <source>   exits 1 and lists every member off the style
#   member_names.sh --list <source>    lists every data member it finds
set -euo pipefail
mode=check
if [ "${1:-}" = --list ]; then mode=list; fi
src=$2
cd "$src"

# Non-public members whose names are given by the design and stay as they are.
KEEP="AllDropped MaxSelectionTime MinSelectionTime RandomKick Randomness SelectWhenDropped StartAtZero AnticlockwisePaddles Available BackgroundBitmap BackgroundColor
BackgroundEnabled BackgroundFiles BackgroundFolder BackgroundIndex BackgroundInterval
BackgroundTicks BallRadius BallServer Balls Buckets ClockwisePaddles DrumRadius
EjectBall EjectBlink EjectOffset Ejecting ExitFactor Gravity InputTubes MachineColor
MachineSpeed MaxNumbers PaddleAtBottom PickedTotal PickupDistSq Prefs ReleaseAngle
ReleaseCos ReleasePoint ReleaseSin RenderedBalls RestLevel SelectedInStage Selecting
SequenceIndex Sequences SequencesOn ToSelectInStage ToSelectTotal TubeBank
TubeExitSpeed TubeExitSq Tubes TubesVisible WallRadiusSq"

files=$(git ls-files '*.h' '*.cpp' '*.h.in' 2>/dev/null ||
        find . -name 'build*' -prune -o \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print)
MODE=$mode KEEP=$KEEP perl -e '
use strict; use warnings;
my %keep = map { $_ => 1 } split /\s+/, $ENV{KEEP};
my $list = $ENV{MODE} eq "list";
my $bad = 0;
my %kw = map { $_ => 1 } qw(const constexpr override final default delete volatile mutable
    static inline noexcept operator return unsigned signed int long short char bool double float void auto);

# Comments and string/char literals become blanks (newlines kept); preprocessor
# lines are dropped.
sub clean {
    my ($t) = @_;
    my $out = "";
    my $n = length $t;
    my $i = 0;
    while ($i < $n) {
        my $c = substr($t, $i, 1);
        my $two = substr($t, $i, 2);
        if ($two eq "//") {
            my $e = index($t, "\n", $i); $e = $n if $e < 0;
            $out .= " " x ($e - $i); $i = $e; next;
        }
        if ($two eq "/*") {
            my $e = index($t, "*/", $i + 2); $e = $n - 2 if $e < 0;
            my $seg = substr($t, $i, $e + 2 - $i); $seg =~ s/[^\n]/ /g;
            $out .= $seg; $i = $e + 2; next;
        }
        if ($c eq "R" && substr($t, $i + 1, 1) eq "\"" && ($i == 0 || substr($t, $i - 1, 1) !~ /\w/)) {
            my $p = index($t, "(", $i);
            my $delim = substr($t, $i + 2, $p - $i - 2);
            my $e = index($t, ")$delim\"", $p); $e = $n if $e < 0;
            my $seg = substr($t, $i, $e + length($delim) + 2 - $i); $seg =~ s/[^\n]/ /g;
            $out .= "\"\"" . substr($seg, 2); $i = $e + length($delim) + 2; next;
        }
        if ($c eq "\"" || ($c eq "\x27" && ($i == 0 || substr($t, $i - 1, 1) !~ /[0-9A-Fa-f]/))) {
            my $j = $i + 1;
            while ($j < $n) {
                my $d = substr($t, $j, 1);
                if ($d eq "\\") { $j += 2; next; }
                last if $d eq $c || $d eq "\n";
                $j++;
            }
            my $seg = substr($t, $i, $j + 1 - $i); $seg =~ s/[^\n]/ /g;
            $out .= $c . $c . substr($seg, 2); $i = $j + 1; next;
        }
        $out .= $c; $i++;
    }
    my @lines = split /\n/, $out, -1;
    my $cont = 0;
    for (@lines) {
        if ($cont || /^\s*#/) { $cont = /\\\s*$/ ? 1 : 0; $_ = ""; }
    }
    return join "\n", @lines;
}

sub strip_templates {
    my ($s) = @_;
    1 while $s =~ s/<[^<>;{}]*>/ /g;
    return $s;
}

# The names declared by one declaration in a class body.
sub declared {
    my ($d) = @_;
    $d =~ s/\[\[.*?\]\]//g;
    $d =~ s/\balignas\s*\([^()]*\)//g;
    $d =~ s/^\s*[A-Z][A-Z0-9_]+\s*(\([^()]*\))?\s+(?=\w)//;    # a macro such as Q_OBJECT
    $d =~ s/^\s+|\s+$//g;
    return () if $d eq "";
    return () if $d =~ /^(friend|using|typedef|static_assert|template|class|struct|union|enum|namespace)\b/;
    my $static = $d =~ /\bstatic\b/ ? 1 : 0;
    $d = strip_templates($d);
    # split at the commas outside brackets
    my @parts; my $depth = 0; my $cur = "";
    for my $ch (split //, $d) {
        $depth++ if $ch =~ /[(\[{]/;
        $depth-- if $ch =~ /[)\]}]/;
        if ($ch eq "," && $depth == 0) { push @parts, $cur; $cur = ""; next; }
        $cur .= $ch;
    }
    push @parts, $cur;
    my @names;
    for my $k (0 .. $#parts) {
        my $p = $parts[$k];
        $p =~ s/(?<![=!<>])=(?!=).*//s;       # default value
        return () if $p =~ /\(/ || $p =~ /\boperator\b/;   # a function
        $p =~ s/\{\}\s*$//;                   # braced default value
        $p =~ s/\s*:\s*\w+\s*$//;             # bit-field width
        1 while $p =~ s/\[[^\[\]]*\]\s*$//;    # array bounds
        my @ids = $p =~ /([A-Za-z_]\w*)/g;
        next unless @ids;
        return () if $k == 0 && @ids < 2;     # no type: not a declaration
        my $name = $ids[-1];
        next if $kw{$name};
        push @names, [$name, $static];
    }
    return @names;
}

for my $file (split /\s+/, $ARGV[0]) {
    next unless $file;
    open my $fh, "<", $file or next;
    local $/; my $text = <$fh>; close $fh;
    $text = clean($text);
    # scopes: [kind, name, access]; kind is top, ns, class, init or other
    my @scopes = (["top", "", "public"]);
    my $buf = "";
    my $line = 1;
    my $n = length $text;
    for (my $i = 0; $i < $n; $i++) {
        my $c = substr($text, $i, 1);
        $line++ if $c eq "\n";
        my $sc = $scopes[-1];
        my $kind = $sc->[0];
        if ($kind eq "other" || $kind eq "init") {
            if ($c eq "{") { push @scopes, ["other", "", ""]; }
            elsif ($c eq "}") {
                pop @scopes;
                if ($kind eq "init") { $buf .= "{}"; } else { $buf = ""; }
            }
            next;
        }
        if ($c eq "{") {
            my $h = strip_templates($buf);
            $h =~ s/\balignas\s*\([^()]*\)//g;
            if ($h =~ /\benum\b/) { push @scopes, ["other", "", ""]; $buf = ""; }
            elsif ($h =~ /\b(class|struct|union)\b\s*(?:\[\[.*?\]\]\s*)?(\w+)?[^()]*$/ && $h !~ /=\s*$/) {
                my ($k, $nm) = ($1, $2 // "(anonymous)");
                push @scopes, ["class", $nm, $k eq "class" ? "private" : "public"];
                $buf = "";
            }
            elsif ($h =~ /\bnamespace\b|^\s*extern\s*""\s*$/) { push @scopes, ["ns", "", "public"]; $buf = ""; }
            elsif ($kind eq "class" && $h !~ /\(/ && $h =~ /(\w|\])\s*$/ && $h !~ /\b(const|override|final|noexcept)\s*$/) {
                push @scopes, ["init", "", ""];
            }
            elsif ($h =~ /=\s*$/) { push @scopes, ["init", "", ""]; }
            else { push @scopes, ["other", "", ""]; $buf = ""; }
            next;
        }
        if ($c eq "}") {
            pop @scopes if @scopes > 1;
            $buf = "";
            next;
        }
        if ($c eq ";") {
            if ($kind eq "class") {
                for my $m (declared($buf)) {
                    my ($name, $static) = @$m;
                    my $acc = $sc->[2];
                    if ($list) { print "$file\t$line\t$sc->[1]\t$acc\t$static\t$name\n"; next; }
                    next if $keep{$name};
                    my $why = "";
                    if ($name =~ /^F[A-Z]/) { $why = "old F prefix"; }
                    elsif ($acc ne "public" && !$static && $name !~ /^[a-z][A-Za-z0-9]*_$/) {
                        $why = "a $acc member is lowerCamelCase with a trailing underscore";
                    }
                    next unless $why;
                    print STDERR "FAIL: $file:$line: $sc->[1]::$name: $why\n";
                    $bad = 1;
                }
            }
            $buf = "";
            next;
        }
        if ($c eq ":" && $kind eq "class" && substr($text, $i + 1, 1) ne ":" && ($i == 0 || substr($text, $i - 1, 1) ne ":")
            && $buf =~ /(?:^|\s)(public|private|protected|signals|Q_SIGNALS)(?:\s+(?:slots|Q_SLOTS))?\s*$/) {
            $sc->[2] = $1 =~ /signals|SIGNALS/ ? "public" : $1;
            $buf = "";
            next;
        }
        $buf .= $c;
    }
}
exit $bad;
' "$files"
