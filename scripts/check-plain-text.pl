#!/usr/bin/perl
# Fails on a Text or Label whose text is bound to anything but literals and that does not say how
# its text is read. With the default format a text that looks like markup is rendered as rich
# text: a player named <img src="http://..."> makes the view fetch that address. Say
#   textFormat: Text.PlainText
# on every Text and Label that shows a value (from data, a file, the target or a property), or
# another format where the markup is the project's own. A Dialog's own title label renders markup
# too, and works out its size lazily inside the dialog's own size binding (a binding loop that
# shows at some sizes only): every Dialog with a title, bound or literal, needs a header of its
# own (header: DialogTitle { ... }).
#
# check-plain-text.pl PATH...            checks the .qml files under each path
# check-plain-text.pl --self-test FILE   passes when exactly the lines of FILE that end in the
#                                        comment "// flagged" are reported
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use LintSources qw(source_files read_file blank_out compare_flagged);

# The position of the brace that closes the one at $open.
sub closing_brace {
    my ($code, $open) = @_;
    my $depth = 0;
    for (my $i = $open; $i < length $code; $i++) {
        my $c = substr($code, $i, 1);
        if ($c eq '{') { $depth++ }
        elsif ($c eq '}') { $depth--; return $i if $depth == 0 }
    }
    return length $code;
}

# The body of an element with the nested elements and blocks blanked out: what is left are the
# element's own property lines.
sub own_lines {
    my ($body) = @_;
    my $out = '';
    my $depth = 0;
    for my $c (split //, $body) {
        if ($c eq '{') { $depth++; $out .= ' '; next }
        if ($c eq '}') { $depth--; $out .= ' '; next }
        $out .= ($depth > 0 && $c ne "\n") ? ' ' : $c;
    }
    return $out;
}

# Whether the binding that starts at $from (in the text with literals blanked) holds nothing but
# string literals and translation calls. A block binding ("text: { ... }") always counts as bound.
sub literal_binding {
    my ($code, $from) = @_;
    my $expr = '';
    my $pos = $from;
    while ($pos < length $code) {
        my $nl = index($code, "\n", $pos);
        $nl = length $code if $nl < 0;
        my $line = substr($code, $pos, $nl - $pos);
        $expr .= $line . ' ';
        $pos = $nl + 1;
        # A binding goes on while its line ends in an operator or an open parenthesis.
        last unless $line =~ /(?:[-+?:(,]|&&|\|\|)\s*$/;
    }
    return 0 if $expr =~ /^\s*\{/;
    # A one-line element ends the binding at its next property or its closing brace.
    $expr =~ s/[;}].*$//s;
    (my $rest = $expr) =~ s/\b(?:qsTr|qsTranslate|qsTrId)\b//g;
    return $rest !~ /[^\s()+,0-9]/;
}

# The lines of $file (1-based) where a Text or Label shows a bound text without a textFormat.
sub offending_lines {
    my ($file) = @_;
    my $code = blank_out(read_file($file), templates => 1);
    my @lines;
    # A Text or Label needs a textFormat for a bound text; a Dialog needs a header of its own (a
    # DialogTitle) for any title.
    while ($code =~ /(?<![.\w])(Text|Label|Dialog)\s*\{/g) {
        my $type = $1;
        my $start = $-[0];
        my $open = $+[0] - 1;
        my $close = closing_brace($code, $open);
        my $own = own_lines(substr($code, $open + 1, $close - $open - 1));
        pos($code) = $open + 1;
        my ($property, $remedy) = $type eq 'Dialog' ? ('title', 'header') : ('text', 'textFormat');
        next if $own =~ /(?:^|[\s;])$remedy\s*:/;
        next unless $own =~ /(?:^|[\s;])$property\s*:/g;
        my $at = $open + 1 + $+[0];
        next if $type ne 'Dialog' && literal_binding($code, $at);
        push @lines, 1 + (substr($code, 0, $start) =~ tr/\n//);
    }
    return sort { $a <=> $b } @lines;
}

if (@ARGV == 2 && $ARGV[0] eq '--self-test') {
    my ($same, $found, $wanted, $count) = compare_flagged($ARGV[1], offending_lines($ARGV[1]));
    print $same ? "self-test: the $count flagged elements are reported, and nothing else\n"
                : "self-test: reported lines [$found], expected [$wanted]\n";
    exit($same ? 0 : 1);
}

die "usage: check-plain-text.pl PATH... | --self-test FILE\n" unless @ARGV;
my @files = source_files(\@ARGV, 'qml');
my $count = 0;
for my $file (@files) {
    for my $line (offending_lines($file)) {
        print "$file:$line: a bound text shown as rich text (say textFormat: Text.PlainText), or a titled Dialog without header: DialogTitle\n";
        $count++;
    }
}
if ($count) {
    print "$count element(s) would render data as rich text or size a dialog's title in a loop\n";
    exit 1;
}
print "every Text, Label and Dialog with a bound text says how it is read\n";
exit 0;
