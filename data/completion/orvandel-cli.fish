# fish completion for orvandel-cli: commands, each command's options, template names.
set -l commands generate convert append races info check fairness render templates help
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a generate -d 'generate a new map for a template'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a convert -d 'read a map and write it in another format'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a append -d "append a second map's races and planets"
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a races -d 'put the races of race files into a map'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a info -d 'print a summary of a map'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a check -d 'list the inconsistencies of a map'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a fairness -d 'measure how evenly a map treats its races'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a render -d 'paint the galaxy into a picture'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a templates -d 'list the templates of Orvandel.CFG'
complete -c orvandel-cli -f -n "not __fish_seen_subcommand_from $commands" -a help -d "print a command's own help"
complete -c orvandel-cli -f -n "__fish_seen_subcommand_from help" -a "$commands"

complete -c orvandel-cli -l appdir -r -a '(__fish_complete_directories)' -d 'the working folder'
complete -c orvandel-cli -l quiet -d 'no progress and no warnings'
complete -c orvandel-cli -s h -l help -d 'print help'
complete -c orvandel-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'print the version'

complete -c orvandel-cli -n "__fish_seen_subcommand_from generate" -l template -x -a '(orvandel-cli --quiet templates 2>/dev/null | string match -rv "^ ")' -d template
complete -c orvandel-cli -n "__fish_seen_subcommand_from generate" -l size -x -d 'galaxy size'
complete -c orvandel-cli -n "__fish_seen_subcommand_from generate" -l races -x -d races
complete -c orvandel-cli -n "__fish_seen_subcommand_from generate" -l planets -x -d planets
complete -c orvandel-cli -n "__fish_seen_subcommand_from generate" -l generator -r -d 'generator plug-in (default: the template'\''s own)'
complete -c orvandel-cli -n "__fish_seen_subcommand_from convert append races info check fairness render" -l from -x -a '1\t"native map" 2\t"exchange set"' -d 'load method'
complete -c orvandel-cli -n "__fish_seen_subcommand_from generate convert append races" -l to -x -a '1\t"native map" 2\t"exchange set" 3\t"turn-zero report"' -d 'save method'
complete -c orvandel-cli -n "__fish_seen_subcommand_from races" -l game-name -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from races" -l features -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from races" -l home-production -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from races" -l daughter-production -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from info check fairness" -l json -d 'JSON output'
complete -c orvandel-cli -n "__fish_seen_subcommand_from fairness" -l max-territory-span -x -d 'most planets between territories'
complete -c orvandel-cli -n "__fish_seen_subcommand_from fairness" -l max-cv -x -d 'largest coefficient of variation'
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l width -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l height -x
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l format -x -a 'png svg'
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l colour-by-race -d 'each race in its own colour'
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l smooth -d antialiasing
complete -c orvandel-cli -n "__fish_seen_subcommand_from render" -l overlay -x -a territories -d 'fairness overlay'
