#!/usr/bin/perl
# Fails where a view could be mistaken for the keyboard focus, or hides its state:
# - a plain `Switch`: the style's knob is light grey on white when off (1.9:1) and its focus a
#   faint halo; every switch is a `LegibleSwitch` (outlined track, edged knob) with a FocusRing;
# - outside the view kit (src/ui/qml), a control of the style whose focus or fill does not read:
#   a plain `Menu` (opens with nothing marked: a `LegibleMenu`), a plain `MenuItem` (a faint tint
#   under the keys: a `LegibleMenuItem`), a plain `TextField` (a caret and an underline: a
#   `LegibleTextField`, which carries the ring), a plain `ComboBox` (its open list marks the entry
#   under the keys with a grey tint at 1.4:1 and lights the one under the pointer alike: a
#   `LegibleComboBox`, whose entries are ringed, one at a time), and a `Button`, `RoundButton`,
#   `ToolButton` or `DelayButton` that sets `highlighted` (filled in the accent of where it stands,
#   a pale blue under white text on the dark theme: a `FilledButton` names its fill);
# - the focus ring's amber anywhere but the ring: a border, a badge or a row drawn in that exact
#   colour reads as the focus. The colour is `Colors.focusRing`, used by FocusRing.qml alone
#   (a control that wants the mark puts a FocusRing in it: amber inside a dark edge); no other
#   name in Colors.qml, no literal in a view and no colour in the C++ holds its value.
#
# check-focus-look.pl PATH...            checks the .qml, .h and .cpp files under each path
# check-focus-look.pl --self-test FILE   passes when exactly the lines of FILE that end in the
#                                        comment "// flagged" are reported (FILE is read as QML)
use strict;
use warnings;
use File::Basename;
use FindBin;
use lib "$FindBin::Bin/lib";
use LintSources qw(source_files compare_flagged read_file blank_out);

# The focus amber as a QML literal (#FFC107, or with an alpha: #80FFC107) and in the C++ forms
# (0xFFC107, QColor(0xFF, 0xC1, 0x07), "#FFC107").
my $qml_amber = qr/#(?:[0-9a-f]{2})?ffc107\b/i;
my $cpp_amber = qr/0x(?:[0-9a-f]{2})?ffc107\b|0xff\s*,\s*0xc1\s*,\s*0x07\b|#ffc107\b|\b255\s*,\s*193\s*,\s*7\b/i;

# The style's controls that the kit replaces outside it, with what replaces each.
my %kit_replaces = (
    Menu => 'a plain Menu (use LegibleMenu: it opens with its first entry marked)',
    MenuItem => 'a plain MenuItem (use LegibleMenuItem: the entry under the keys is ringed)',
    TextField => 'a plain TextField (use LegibleTextField: it carries the focus ring)',
    ComboBox => 'a plain ComboBox (use LegibleComboBox: its open list rings the entry under the keys, and lights no other)',
);
# The style's buttons whose `highlighted` fills them in the accent.
my %accent_buttons = map { $_ => 1 } qw(Button RoundButton ToolButton DelayButton);

# Where the kit's own controls are made from the style's: they are the exceptions to the rules above.
sub in_kit {
    my ($file) = @_;
    return $file =~ m{(?:^|/)src/ui/qml/[^/]+\.qml$};
}

# The lines of a QML text where an object of a type that the kit replaces is declared, or where a
# style's button sets `highlighted` as one of its own properties, as [line, message]: the text is
# read without its comments and strings, each "{" opening the object of the type name before it (a
# function's, a handler's or a script's block has none).
sub kit_findings {
    my ($text) = @_;
    my $code = blank_out($text, templates => 1);
    my @found;
    my @open;    # the type of each object or block open at this point ('' for a block)
    my $line = 1;
    while ($code =~ /\G(?:(\n)|([A-Za-z_][\w.]*)(\s*)\{|(\{)|(\})|\bhighlighted\s*:|[^\n{}A-Za-z_]+|[A-Za-z_][\w.]*)/gc) {
        my $matched = $&;
        if (defined $1) {
            $line++;
            next;
        }
        if (defined $2) {
            my ($type, $space) = ($2, $3);
            my $object = $type =~ /^[A-Z]/ && $type !~ /\./ ? $type : '';
            push @found, [$line, $kit_replaces{$object}] if $object ne '' && $kit_replaces{$object};
            push @open, $object;
            $line += () = $space =~ /\n/g;
            next;
        }
        if (defined $4) {
            push @open, '';
            next;
        }
        if (defined $5) {
            pop @open;
            next;
        }
        if ($matched =~ /^highlighted/ && @open && $accent_buttons{$open[-1]}) {
            push @found, [$line, "a highlighted $open[-1] (use FilledButton with its fill: the accent may read under 4.5:1 under white)"];
        }
        $line += () = $matched =~ /\n/g;
    }
    return @found;
}

# The findings of one file as [line, message].
sub findings {
    my ($file, $as_qml) = @_;
    open(my $fh, '<', $file) or die "$file: $!\n";
    my @lines = <$fh>;
    close $fh;
    my $name = basename($file);
    my $qml = $as_qml || $file =~ /\.qml$/;
    my @found;
    push @found, kit_findings(join('', @lines)) if $qml && !in_kit($file);
    for my $i (0 .. $#lines) {
        # The line without its comment, and without its strings too for the names of types.
        (my $line = $lines[$i]) =~ s{^((?:[^"'/]|"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|/(?!/))*)//.*$}{$1}s;
        (my $code = $line) =~ s{"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'}{""}g;
        my $at = $i + 1;
        if ($qml) {
            push @found, [$at, 'a plain Switch (use LegibleSwitch with a FocusRing)']
                if $code =~ /(?<![.\w])Switch\s*\{/ && $name ne 'LegibleSwitch.qml';
            if ($line =~ $qml_amber) {
                push @found, [$at, "the focus ring's amber outside Colors.focusRing"]
                    unless $name eq 'Colors.qml' && $line =~ /property\s+color\s+focusRing\s*:/;
            }
            push @found, [$at, "Colors.focusRing drawn outside FocusRing.qml (put a FocusRing in the control)"]
                if $code =~ /\bColors\.focusRing\b(?!Edge)/ && $name ne 'FocusRing.qml';
        } elsif ($line =~ $cpp_amber) {
            push @found, [$at, "the focus ring's amber as a colour of the C++ (it is kept for the focus)"];
        }
    }
    return sort { $a->[0] <=> $b->[0] } @found;
}

if (@ARGV == 2 && $ARGV[0] eq '--self-test') {
    my ($same, $found, $wanted, $count) = compare_flagged($ARGV[1], map { $_->[0] } findings($ARGV[1], 1));
    print $same ? "self-test: the $count flagged lines are reported, and nothing else\n"
                : "self-test: reported lines [$found], expected [$wanted]\n";
    exit($same ? 0 : 1);
}

die "usage: check-focus-look.pl PATH... | --self-test FILE\n" unless @ARGV;
my @files = source_files(\@ARGV, 'qml', 'h', 'cpp');
my $count = 0;
for my $file (@files) {
    for my $finding (findings($file, 0)) {
        print "$file:$finding->[0]: $finding->[1]\n";
        $count++;
    }
}
if ($count) {
    print "$count place(s) hide a switch's state, a control's focus or a button's text, or look like the keyboard focus\n";
    exit 1;
}
print "every switch, menu, drop-down list, text field and filled button is the kit's, and the focus ring's amber marks the focus alone\n";
exit 0;
