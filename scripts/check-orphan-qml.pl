#!/usr/bin/perl
# Fails on a QML component of the application that nothing shows: a view that the code builds,
# lists and tests, but that no production view makes and no registry loads, never reaches a user.
#
# A component is the file Name.qml. It is in use when it is reached from a root:
#   - a root is a component that the C++ code loads by name: a string holding "Name.qml" (the
#     window's Main.qml, a registry's panel or screen URL) or the name alone;
#   - a component in use reaches every component its own text makes ("Name {", also as a
#     delegate or a sourceComponent) or loads by name (Qt.resolvedUrl("Name.qml"), a page
#     pushed by its name "Name").
# Singletons ("pragma Singleton") are read by name from anywhere and are never reported. Comments
# do not count, and a component that only makes itself is not in use.
#
# check-orphan-qml.pl PATH...            checks the .qml, .cpp and .h files under each path
# check-orphan-qml.pl --self-test FILE   FILE holds several files, each after a line
#                                        "=== relative/path"; passes when exactly the components
#                                        whose "===" line ends in "// orphan" are reported
use strict;
use warnings;
use File::Basename;
use FindBin;
use lib "$FindBin::Bin/lib";
use LintSources qw(source_files read_file blank_out fixture_files);

# Names loaded by name in a text: a string holding "Name.qml" (any path before it), or a string
# that is the name alone (a registry's page name, such as "PlayerListPage").
sub loaded_names {
    my ($code) = @_;
    my %names;
    $names{$1 // $2} = 1 while $code =~ /["'`][^"'`\n]*?\b([A-Z]\w*)\.qml["'`]|["'`]([A-Z]\w*)["'`]/g;
    return keys %names;
}

# The components in use among %files (path => text), and every component's name.
# Returns (\%components name => path, \%used name => 1, \%singletons name => 1).
sub analyse {
    my (%files) = @_;
    my (%components, %singletons, %roots);
    for my $path (keys %files) {
        if ($path =~ /\.qml$/) {
            my $name = basename($path, '.qml');
            $components{$name} = $path;
            $singletons{$name} = 1 if blank_out($files{$path}, templates => 1, keep_strings => 1) =~ /^\s*pragma\s+Singleton\b/m;
        } else {
            $roots{$_} = 1 for loaded_names(blank_out($files{$path}, templates => 1, keep_strings => 1));
        }
    }
    my %used;
    my @queue = grep { exists $components{$_} } keys %roots;
    while (my $name = shift @queue) {
        next if $used{$name}++;
        my $text = $files{$components{$name}};
        my $code = blank_out($text, templates => 1);
        my %reached = map { $_ => 1 } loaded_names(blank_out($text, templates => 1, keep_strings => 1));
        while ($code =~ /(?<![.\w])([A-Z]\w*)\s*\{/g) {
            $reached{$1} = 1;
        }
        for my $other (keys %reached) {
            push @queue, $other if exists $components{$other} && $other ne $name && !$used{$other};
        }
    }
    return (\%components, \%used, \%singletons);
}

sub orphans {
    my (%files) = @_;
    my ($components, $used, $singletons) = analyse(%files);
    return sort grep { !$used->{$_} && !$singletons->{$_} } keys %$components;
}

if (@ARGV == 2 && $ARGV[0] eq '--self-test') {
    my (%files, @expected);
    for my $fixture (fixture_files($ARGV[1])) {
        my ($header, $text) = @$fixture;
        next unless $header =~ m{^(\S+)(\s+//\s*orphan\s*)?$};
        $files{$1} = $text;
        push @expected, basename($1, '.qml') if $2;
    }
    my $found = join(' ', orphans(%files));
    my $wanted = join(' ', sort @expected);
    if ($found ne $wanted) {
        print "self-test: reported [$found], expected [$wanted]\n";
        exit 1;
    }
    print "self-test: the " . scalar(@expected) . " orphan components are reported, and nothing else\n";
    exit 0;
}

die "usage: check-orphan-qml.pl PATH... | --self-test FILE\n" unless @ARGV;
my %files;
$files{$_} = read_file($_) for source_files(\@ARGV, 'qml', 'cpp', 'h');
my ($components) = analyse(%files);
my @orphans = orphans(%files);
for my $name (@orphans) {
    print "$components->{$name}: $name is made by no view in use and loaded by no registry\n";
}
if (@orphans) {
    print scalar(@orphans) . " QML component(s) that no user can reach\n";
    exit 1;
}
print "every QML component is made by a view in use or loaded by name\n";
exit 0;
