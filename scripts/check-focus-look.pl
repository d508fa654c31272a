#!/usr/bin/perl
# Fails where a view could be mistaken for the keyboard focus, or hides its state:
# - a plain `Switch`: the style's knob is light grey on white when off (1.9:1) and its focus a
#   faint halo; every switch is a `LegibleSwitch` (outlined track, edged knob) with a FocusRing;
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
use LintSources qw(source_files compare_flagged);

# The focus amber as a QML literal (#FFC107, or with an alpha: #80FFC107) and in the C++ forms
# (0xFFC107, QColor(0xFF, 0xC1, 0x07), "#FFC107").
my $qml_amber = qr/#(?:[0-9a-f]{2})?ffc107\b/i;
my $cpp_amber = qr/0x(?:[0-9a-f]{2})?ffc107\b|0xff\s*,\s*0xc1\s*,\s*0x07\b|#ffc107\b|\b255\s*,\s*193\s*,\s*7\b/i;

# The findings of one file as [line, message].
sub findings {
    my ($file, $as_qml) = @_;
    open(my $fh, '<', $file) or die "$file: $!\n";
    my @lines = <$fh>;
    close $fh;
    my $name = basename($file);
    my $qml = $as_qml || $file =~ /\.qml$/;
    my @found;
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
    return @found;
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
    print "$count place(s) hide a switch's state or look like the keyboard focus\n";
    exit 1;
}
print "every switch is legible and the focus ring's amber marks the focus alone\n";
exit 0;
