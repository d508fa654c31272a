# What the lints in scripts/ share: the sources under a path, their text, that text with comments
# and literals blanked out, and what a fixture for a lint's self-test expects.
# Only perl-base is sure to be there, so no File::Find.
package LintSources;
use strict;
use warnings;
use Exporter 'import';
our @EXPORT_OK = qw(source_files read_file blank_out compare_flagged fixture_files);

# The files under each of @$paths (a path may name a file) whose names end in .EXT for one of
# @extensions, sorted; a path that is not there is an error. Links to folders below a path are
# not followed.
sub source_files {
    my ($paths, @extensions) = @_;
    my $wanted = join('|', map { quotemeta } @extensions);
    my @files;
    my @queue = map { [$_, 1] } @$paths;
    while (my $entry = shift @queue) {
        my ($path, $named) = @$entry;
        die "$path: no such file or folder\n" if $named && !-e $path;
        if (-d $path) {
            next if -l $path && !$named;
            opendir(my $dh, $path) or die "$path: $!\n";
            push @queue, map { ["$path/$_", 0] } grep { $_ ne '.' && $_ ne '..' } readdir $dh;
            closedir $dh;
        } elsif (-f $path && $path =~ /\.(?:$wanted)$/) {
            push @files, $path;
        }
    }
    return sort @files;
}

# The whole text of $file.
sub read_file {
    my ($file) = @_;
    open(my $fh, '<', $file) or die "$file: $!\n";
    local $/;
    my $text = <$fh>;
    close $fh;
    return $text;
}

# $text with its comments and its string and character literals blanked out, line breaks and
# lengths kept. keep_strings => 1 blanks the comments alone; templates => 1 takes `...` for a
# literal too (JavaScript's template strings in QML).
sub blank_out {
    my ($text, %options) = @_;
    my $literal = $options{templates}
        ? qr{"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|`(?:\\.|[^`\\])*`}s
        : qr{"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}s;
    (my $code = $text) =~ s{//[^\n]*|/\*.*?\*/|($literal)}
                           {defined $1 && $options{keep_strings} ? $1 : do { (my $m = $&) =~ s/[^\n]/ /g; $m }}gse;
    return $code;
}

# The lines a lint reported on the fixture $file against the lines of $file that end in the
# comment "// flagged": (same, the reported lines and the flagged lines as text, how many are
# flagged).
sub compare_flagged {
    my ($file, @reported) = @_;
    open(my $fh, '<', $file) or die "$file: $!\n";
    my @expected;
    while (my $line = <$fh>) {
        push @expected, $. if $line =~ m{// flagged\s*$};
    }
    close $fh;
    my $found = join(' ', @reported);
    my $wanted = join(' ', @expected);
    return ($found eq $wanted, $found, $wanted, scalar @expected);
}

# The files of a fixture that holds several, each after a line "=== HEADER", as [HEADER, text]
# in their order; what stands before the first header belongs to none.
sub fixture_files {
    my ($file) = @_;
    my @files;
    for my $line (split /\n/, read_file($file)) {
        if ($line =~ m{^===\s+(\S.*)$}) {
            push @files, [$1, ''];
            next;
        }
        $files[-1][1] .= "$line\n" if @files;
    }
    return @files;
}

1;
