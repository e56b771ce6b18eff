
ExwindCoreDB = {
	["profileKeys"] = {
	},
	["profiles"] = {
		["Default"] = {
			["mythicPlusTrash"] = {
				["enabled"] = true,
				["announceDangerousCasts"] = true,
				["nameplateWarnings"] = true,
			},
		},
	},
}
